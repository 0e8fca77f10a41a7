// The PNG decoder on arbitrary bytes, from memory and as a file through Texture2D. Beyond not crashing: a
// picture it accepts is within the size limits and has exactly four bytes a pixel, and one it refuses
// says why and gives no pixels; both paths agree.
#include <string>

#include "FuzzSupport.h"
#include "engine/resources/Png.h"
#include "engine/resources/Texture2D.h"

namespace {

using wobblet::fuzz::fail;

void checkDecoded(const engine::DecodedPicture& picture) {
    if (!picture.error.empty()) {
        if (!picture.rgba.empty() || picture.width != 0 || picture.height != 0) {
            fail("a refused picture has pixels");
        }
        return;
    }
    if (picture.width <= 0 || picture.height <= 0 || std::uint32_t(picture.width) > engine::kMaxPictureSide ||
        std::uint32_t(picture.height) > engine::kMaxPictureSide) {
        fail("a picture outside the size limits was accepted");
    }
    if (picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
        fail("an accepted picture's buffer does not match its size");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (wobblet::fuzz::silenceLog(), true);
    (void)ready;
    const std::string_view bytes = wobblet::fuzz::bytesOf(data, size);
    const engine::DecodedPicture picture = engine::decodePng(bytes, "fuzz.png");
    checkDecoded(picture);

    const std::string path = wobblet::fuzz::scratchDirectory() + "picture.png";
    wobblet::fuzz::writeFile(path, bytes);
    const engine::Ptr<engine::Texture2D> texture = engine::Texture2D::createFromFile(path);
    if (bool(texture) != picture.error.empty()) {
        fail("the texture and the decoder disagree on whether the picture is good");
    }
    if (texture && (texture->pixelsWide() != picture.width || texture->pixelsHigh() != picture.height ||
                    texture->pixels() != picture.rgba)) {
        fail("the texture holds other pixels than the decoder gave");
    }
    return 0;
}

// The sprite-sheet reader on arbitrary bytes as a property list, both from memory and from a file beside
// its texture. Beyond not crashing: every frame it accepts lies within its texture with sizes that are
// numbers, a sprite made from it draws a quad of that rectangle, and it never adds more frames than the
// sheet names.
#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/DrawList.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Png.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

using wobblet::fuzz::fail;

constexpr int kTextureWidth = 64;
constexpr int kTextureHeight = 32;

void writeTexture(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < kTextureWidth * kTextureHeight; ++i) {
        rgba.insert(rgba.end(), {0xff, 0x80, 0x40, 0xff});
    }
    if (!engine::writePng(path, kTextureWidth, kTextureHeight, rgba).empty()) {
        fail("cannot write the texture");
    }
}

bool isFinite(engine::Rect rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

void checkFrame(engine::SpriteFrame& frame) {
    const engine::Rect rect = frame.rectInPixels();
    const float storedWidth = frame.isRotated() ? rect.size.height : rect.size.width;
    const float storedHeight = frame.isRotated() ? rect.size.width : rect.size.height;
    if (!isFinite(rect) || rect.size.width < 0 || rect.size.height < 0 || rect.minX() < 0 ||
        rect.minY() < 0 || rect.minX() + storedWidth > kTextureWidth ||
        rect.minY() + storedHeight > kTextureHeight) {
        fail("a frame outside its texture was accepted");
    }
    const engine::Ptr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrame(&frame);
    engine::DrawList list;
    sprite->draw(list, engine::Affine());
    for (const engine::DrawQuad& quad : list.quads()) {
        if (quad.textureRect != rect || !isFinite(quad.localRect)) {
            fail("a sprite of the frame draws another rectangle");
        }
    }
}

// The frames the sheet names; the cache may hold no more of them than that.
int checkFramesOf(std::string_view bytes) {
    pugi::xml_document document;
    document.load_buffer(bytes.data(), bytes.size());
    const pugi::xml_node frames = engine::plist::valueForKey(engine::plist::rootDict(document), "frames");
    int named = 0;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        ++named;
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::instance().spriteFrameByName(key.text().get())) {
            checkFrame(*frame);
        }
    }
    return named;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wobblet::fuzz::silenceLog();
    engine::FileUtils::instance().setResourceRoot(wobblet::fuzz::scratchDirectory());
    writeTexture(wobblet::fuzz::scratchDirectory() + "sheet.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = wobblet::fuzz::bytesOf(data, size);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    const int fromMemory = cache.addSpriteFramesWithData(bytes, "sheet.png");
    if (fromMemory < 0 || fromMemory > checkFramesOf(bytes)) {
        fail("more frames added than the sheet names");
    }
    cache.removeSpriteFrames();

    wobblet::fuzz::writeFile(wobblet::fuzz::scratchDirectory() + "sheet.plist", bytes);
    const int fromFile = cache.addSpriteFramesWithFile("sheet.plist");
    if (fromFile < 0 || fromFile > checkFramesOf(bytes)) {
        fail("more frames added than the sheet names");
    }
    cache.removeSpriteFrames();
    // A sheet may name any picture as its texture; only ours stays cached between inputs.
    engine::TextureCache::instance().removeAllTextures();
    return 0;
}

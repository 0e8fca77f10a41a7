// Makes the program's icon from a picture of the game: the picture centred on a transparent square, scaled
// to SIZE x SIZE pixels. Run by the build: make_icon PICTURE.png OUT.png SIZE
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/resources/Png.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: make_icon PICTURE.png OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::DecodedPicture decoded = engine::decodePng(bytes, argv[1]);
    if (!decoded.error.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", decoded.error.c_str());
        return 1;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        decoded.rgba.data(), decoded.width, decoded.height, 32, decoded.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    bool made = picture && icon;
    if (made) {
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        // Keep the picture's proportions: the longer side fills the square.
        const float scale = float(size) / float(std::max(picture->w, picture->h));
        const int width = std::max(1, int(float(picture->w) * scale));
        const int height = std::max(1, int(float(picture->h) * scale));
        SDL_Rect place{(size - width) / 2, (size - height) / 2, width, height};
        made = SDL_BlitScaled(picture, nullptr, icon, &place) == 0;
    }
    if (!made) {
        std::fprintf(stderr, "make_icon: cannot scale %s: %s\n", argv[1], SDL_GetError());
    } else {
        const auto* pixels = static_cast<const std::uint8_t*>(icon->pixels);
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < size; ++y) {
            const std::uint8_t* row = pixels + std::size_t(y) * std::size_t(icon->pitch);
            rgba.insert(rgba.end(), row, row + std::size_t(size) * 4);
        }
        const std::string error = engine::writePng(argv[2], size, size, rgba);
        made = error.empty();
        if (!made) {
            std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        }
    }
    SDL_FreeSurface(icon);
    SDL_FreeSurface(picture);
    return made ? 0 : 1;
}

// Makes the program's icon from a picture of the game: the picture centred on a transparent square, scaled
// to SIZE x SIZE pixels. Run by the build: make_icon PICTURE.png OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: make_icon PICTURE.png OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "make_icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    // Keep the picture's proportions: the longer side fills the square.
    const float scale = float(size) / float(std::max(picture->w, picture->h));
    const int width = std::max(1, int(float(picture->w) * scale));
    const int height = std::max(1, int(float(picture->h) * scale));
    SDL_Rect place{(size - width) / 2, (size - height) / 2, width, height};
    const bool made =
        icon && SDL_BlitScaled(picture, nullptr, icon, &place) == 0 && IMG_SavePNG(icon, argv[2]) == 0;
    if (!made) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[2], SDL_GetError());
    }
    SDL_FreeSurface(icon);
    SDL_FreeSurface(picture);
    return made ? 0 : 1;
}

#pragma once
// The floor our renderer is measured against: a DrawList's quads drawn straight into an SDL software
// renderer over a surface, with no engine code on the way. Each texture is uploaded once up front; a frame
// is SDL_RenderCopyF for upright quads, SDL_RenderCopyExF for turned or mirrored ones, and
// SDL_RenderGeometry only for what a copy cannot draw (skewed quads, pictures stored turned in their sheet
// and mirrored as well). The design area is fitted into the frame with one uniform scale (show-all).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/resources/Texture2D.h"

namespace wobblet::bench {

class RawSdlReplay {
public:
    RawSdlReplay(int width, int height, float designWidth, float designHeight) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            throw std::runtime_error(std::string("cannot make the raw SDL renderer: ") + SDL_GetError());
        }
        scale_ = std::min(float(width) / designWidth, float(height) / designHeight);
        offsetX_ = (float(width) - designWidth * scale_) / 2;
        offsetY_ = (float(height) - designHeight * scale_) / 2;
        designHeight_ = designHeight;
        clip_ = {int(std::lround(offsetX_)), int(std::lround(offsetY_)),
                 int(std::lround(designWidth * scale_)), int(std::lround(designHeight * scale_))};
    }

    ~RawSdlReplay() {
        for (auto& [key, texture] : textures_) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    RawSdlReplay(const RawSdlReplay&) = delete;
    RawSdlReplay& operator=(const RawSdlReplay&) = delete;

    // Uploads every texture the quads use (outside the timed frames).
    void upload(const std::vector<engine::DrawQuad>& quads) {
        for (const engine::DrawQuad& quad : quads) {
            const engine::Texture2D* source = quad.texture;
            if (!source || textures_.contains(source) || source->pixels().empty()) {
                continue;
            }
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  source->pixelsWide(), source->pixelsHigh());
            SDL_UpdateTexture(texture, nullptr, source->pixels().data(), source->pixelsWide() * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // As our offscreen renderer samples: exact texels.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            textures_[source] = texture;
        }
    }

    void drawFrame(const std::vector<engine::DrawQuad>& quads) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &clip_);
        for (const engine::DrawQuad& quad : quads) {
            auto found = textures_.find(quad.texture);
            if (found != textures_.end()) {
                drawQuad(quad, found->second);
            }
        }
        SDL_RenderPresent(renderer_);
    }

    SDL_Surface* surface() const { return surface_; }

private:
    SDL_FPoint toScreen(const engine::Affine& m, float x, float y) const {
        const float dx = m.a * x + m.c * y + m.tx;
        const float dy = m.b * x + m.d * y + m.ty;
        return {offsetX_ + dx * scale_, offsetY_ + (designHeight_ - dy) * scale_};
    }

    void drawQuad(const engine::DrawQuad& quad, SDL_Texture* texture) {
        const engine::Rect& local = quad.localRect;
        // Bottom-left, bottom-right, top-right, top-left of the picture, on screen.
        const SDL_FPoint p0 = toScreen(quad.transform, local.minX(), local.minY());
        const SDL_FPoint p1 = toScreen(quad.transform, local.maxX(), local.minY());
        const SDL_FPoint p2 = toScreen(quad.transform, local.maxX(), local.maxY());
        const SDL_FPoint p3 = toScreen(quad.transform, local.minX(), local.maxY());
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.opacity);

        const float rx = p1.x - p0.x, ry = p1.y - p0.y; // along the picture's width
        const float ux = p3.x - p0.x, uy = p3.y - p0.y; // along its height, upwards
        const float width = std::hypot(rx, ry), height = std::hypot(ux, uy);
        if (width <= 0 || height <= 0) {
            return;
        }
        const bool square = std::fabs(rx * ux + ry * uy) <= 1e-3f * width * height;
        // On a y-down screen an unmirrored picture's up vector is its right vector turned anticlockwise.
        const bool transformMirrored = rx * uy - ry * ux > 0;
        // A copy's rectangle is never mirrored, so a mirrored transform gets the copy's right edge at the
        // picture's left and a horizontal flip; a picture mirrored in its texture coordinates flips too.
        const bool flipped = transformMirrored != quad.flipX;
        if (!square || (quad.rotated && flipped)) {
            drawGeometry(quad, texture, {p0, p1, p2, p3});
            return;
        }
        double angle = transformMirrored ? std::atan2(-ry, -rx) : std::atan2(ry, rx);
        angle *= 180 / M_PI;
        const engine::Rect& rect = quad.textureRect;
        const float centreX = (p0.x + p2.x) / 2, centreY = (p0.y + p2.y) / 2;
        SDL_Rect source{int(rect.minX()), int(rect.minY()), int(rect.size.width), int(rect.size.height)};
        SDL_FRect target{centreX - width / 2, centreY - height / 2, width, height};
        if (quad.rotated) {
            // Stored turned a quarter clockwise: turn it back a quarter anticlockwise.
            std::swap(source.w, source.h);
            target = {centreX - height / 2, centreY - width / 2, height, width};
            angle -= 90;
        }
        const SDL_RendererFlip flip = flipped ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        if (flip == SDL_FLIP_NONE && std::fabs(angle) < 1e-3) {
            SDL_RenderCopyF(renderer_, texture, &source, &target);
        } else {
            SDL_RenderCopyExF(renderer_, texture, &source, &target, angle, nullptr, flip);
        }
    }

    void drawGeometry(const engine::DrawQuad& quad, SDL_Texture* texture,
                      const std::array<SDL_FPoint, 4>& p) {
        const float tw = float(quad.texture->pixelsWide()), th = float(quad.texture->pixelsHigh());
        const engine::Rect& r = quad.textureRect;
        const float sw = quad.rotated ? r.size.height : r.size.width;
        const float sh = quad.rotated ? r.size.width : r.size.height;
        const float left = r.minX() / tw, right = (r.minX() + sw) / tw;
        const float top = r.minY() / th, bottom = (r.minY() + sh) / th;
        std::array<SDL_FPoint, 4> uv =
            quad.rotated
                ? std::array<SDL_FPoint, 4>{{{left, top}, {left, bottom}, {right, bottom}, {right, top}}}
                : std::array<SDL_FPoint, 4>{{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
        if (quad.flipX) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        const SDL_Color colour{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i] = {p[std::size_t(i)], colour, uv[std::size_t(i)]};
        }
        static const int indices[6] = {0, 1, 2, 2, 3, 0};
        SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const engine::Texture2D*, SDL_Texture*> textures_;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0, designHeight_ = 0;
    SDL_Rect clip_{};
};

} // namespace wobblet::bench

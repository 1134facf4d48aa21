#pragma once
// The yardstick: the same bouncing bunnies as a plain SDL2 program draws them, one
// SDL_RenderCopy per bunny with SDL's software renderer, no display list, no dirty regions.
#include <SDL.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "app/BunnyMarkScene.h"
#include "render/VectorPainter.h"
#include "runtime/Graphics.h"

namespace bench {

// The bunny rasterised once, in straight (not premultiplied) alpha as SDL blends it, with one
// pixel of room for antialiasing on each side.
inline SDL_Surface* bunnySurface() {
    const int w = static_cast<int>(app::BUNNY_W) + 2, h = static_cast<int>(app::BUNNY_H) + 2;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(img);
    cairo_translate(cr, 1, 1);
    rt::Graphics g;
    app::drawBunny(g);
    render::paintGraphics(cr, g);
    cairo_destroy(cr);
    cairo_surface_flush(img);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto* src = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = reinterpret_cast<const std::uint32_t*>(src + y * stride)[x];
            std::uint32_t a = p >> 24;
            auto un = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            std::uint32_t r = un((p >> 16) & 0xFF), gg = un((p >> 8) & 0xFF), b = un(p & 0xFF);
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch)[x] =
                (a << 24) | (r << 16) | (gg << 8) | b;
        }
    cairo_surface_destroy(img);
    return out;
}

class SdlBunnies {
public:
    SdlBunnies(SDL_Renderer* renderer, int count) : renderer_(renderer), flock_(count) {
        SDL_Surface* picture = bunnySurface();
        w_ = picture->w;
        h_ = picture->h;
        texture_ = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(picture);
    }
    ~SdlBunnies() { SDL_DestroyTexture(texture_); }
    SdlBunnies(const SdlBunnies&) = delete;
    SdlBunnies& operator=(const SdlBunnies&) = delete;

    // Moves the crowd and draws the whole frame; presenting is the caller's.
    void frame() {
        flock_.step();
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        SDL_RenderClear(renderer_);
        for (const auto& b : flock_.bunnies()) {
            const SDL_Rect to{static_cast<int>(std::lround(b.x)) - 1, static_cast<int>(std::lround(b.y)) - 1, w_, h_};
            SDL_RenderCopy(renderer_, texture_, nullptr, &to);
        }
    }

private:
    SDL_Renderer* renderer_;
    app::BunnyFlock flock_;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
};

}  // namespace bench

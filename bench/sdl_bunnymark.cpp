// The yardstick in a window: a plain SDL2 program bouncing the same bunnies with SDL's software
// renderer, unpaced, logging once a second as `purrwick --scene bunnymark` does.
//   bench_sdl_bunnymark [BUNNIES] [SECONDS]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "SdlBunnies.h"
#include "runtime/Stage.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : app::BunnyMarkScene::DEFAULT_BUNNIES;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_bunnymark: %s\n", SDL_GetError());
        return 1;
    }
    // The window surface in the X server's shared memory, as the program uses it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bunnymark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, rt::Stage::WIDTH,
                                          rt::Stage::HEIGHT, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl_bunnymark: %s\n", SDL_GetError());
        return 1;
    }
    {
        bench::SdlBunnies bunnies(renderer, count);
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto since = start;
        int frames = 0;
        for (bool running = true; running;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) running = false;
            bunnies.frame();
            SDL_RenderPresent(renderer);
            ++frames;
            const auto now = Clock::now();
            const double s = std::chrono::duration<double>(now - since).count();
            if (s >= 1.0) {
                std::printf("bunnymark: %d bunnies, %.0f fps, %.2f ms\n", count, frames / s, s * 1000.0 / frames);
                std::fflush(stdout);
                frames = 0;
                since = now;
            }
            if (std::chrono::duration<double>(now - start).count() >= seconds) running = false;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

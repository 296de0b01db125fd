// What the game's start is held against: a bare SDL program that opens a window of the game's
// size with the game's flags and renderer, clears it and shows that one frame, then writes when
// it was shown in the line the game writes for its first scene (setting "log.sceneTimes"):
// "First frame of BareWindow shown 0.0 ms after its load was asked (at T s on the monotonic
// clock)". With --textured it also draws one small blended texture in that frame: the least a
// frame with pictures asks of the renderer (OpenGL in software, Mesa's llvmpipe, compiles its
// shaders for it in that frame).
// usage: bench_bare_window [WIDTH HEIGHT] [--textured]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    const bool textured = argc > 1 && std::strcmp(argv[argc - 1], "--textured") == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 15, 10, 26, 255);
    SDL_RenderClear(renderer);
    if (textured) {
        static Uint32 pixels[64 * 64];
        for (Uint32& p : pixels) p = 0x80ff40a0;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(texture, nullptr, pixels, 64 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect to{width / 2 - 32, height / 2 - 32, 64, 64};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
    }
    SDL_RenderPresent(renderer);
    const auto shown = std::chrono::steady_clock::now();
    std::fprintf(stderr,
                 "First frame of BareWindow shown 0.0 ms after its load was asked (at %.6f s on "
                 "the monotonic clock)\n",
                 std::chrono::duration<double>(shown.time_since_epoch()).count());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

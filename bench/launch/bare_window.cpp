// What the game's start is held against: a bare SDL program that opens a window of the game's
// size with the game's flags and renderer, clears it and shows that one frame, then writes when
// it was shown in the line the game writes for its first scene (setting "log.sceneTimes"):
// "First frame of BareWindow shown 0.0 ms after its load was asked (at T s on the monotonic
// clock)". usage: bench_bare_window [WIDTH HEIGHT]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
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

// The built game in a real X11 window (under xvfb-run), the bot playing a song: another window
// takes the keyboard focus away mid-song, as a real window manager's click would, and the song
// waits on its pause panel with nothing missed; given the focus back, the player presses the
// resume button with the pointer and the song plays on.
//
//  world time  0 window   4.5 focus taken   6.0 picture   7.5 focus back, resume   10 end
//  song time   0.x start   ~4.2 paused ...................~4.2 runs again           ~6.7
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/child_process.h"

namespace {

std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

// Song 5 ("baladna"): a tap note every half second from 4 s of song time.
std::vector<double> NoteTimes(const std::string& slug) {
    std::ifstream in(std::string(ZARVELLO_ASSETS_DIR) + "/Resources/Levels/" + slug + ".json");
    const auto chart = nlohmann::json::parse(in, nullptr, false);
    std::vector<double> times;
    if (chart.is_discarded()) return times;
    for (size_t i = 0; i < chart["noteNumbers"].size(); ++i) {
        const int n = chart["noteNumbers"][i];
        if (n == 65 || n == 67 || n == 69 || n == 71) times.push_back(chart["timeStamps"][i]);
    }
    return times;
}

int NotesDueBy(const std::vector<double>& times, double songSeconds) {
    int due = 0;
    for (double t : times) due += t <= songSeconds;
    return due;
}

TEST(WindowFocus, LosingTheFocusMidSongPausesItAndTheResumeButtonGoesOn) {
    const std::string xvfb = OnPath("xvfb-run"), xdotool = OnPath("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh installs both)";
    engine::testing::TempFolder temp{"zarvello-focus"};
    const std::string dir = temp.path();
    // The game's window is found by its title; the focus goes away to the root window, an
    // X11 focus change that the game hears as its window's FocusOut.
    const std::string script =
        "\"$GAME\" --data-dir \"$DIR/data\" --cache-dir \"$DIR/cache\" --scene GameScene --song 5 "
        "--autoplay --seconds 10 --screenshot \"$DIR/away.png\" --at 6 --report \"$DIR/r.json\" &\n"
        "game=$!\n"
        "w=$(xdotool search --sync --name Zarvello | head -n 1)\n"
        "xdotool windowfocus --sync \"$w\"\n"
        "sleep 4.5\n"
        "xdotool windowfocus --sync \"$(xdotool search --maxdepth 0 --name '' | head -n 1)\"\n"
        "sleep 3\n"
        "xdotool windowfocus --sync \"$w\"\n"
        "sleep 0.3\n"
        // The resume button, at canvas (0, 200): the window is half the canvas's size.
        "xdotool mousemove --window \"$w\" 270 380\n"
        "sleep 0.2\n"
        "xdotool mousedown 1\n"
        "sleep 0.1\n"
        "xdotool mouseup 1\n"
        "wait $game\n";
    const auto run = engine::testing::RunChild(
        xvfb, {"-a", "-s", "-screen 0 800x1100x24", "sh", "-c", script}, 60,
        {{"GAME", ZARVELLO_EXE},
         {"DIR", dir},
         {"SDL_VIDEODRIVER", "x11"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"SDL_RENDER_DRIVER", "software"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // While away: the pause panel, its green resume button where the pointer later presses.
    SDL_Surface* loaded = IMG_Load((dir + "/away.png").c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const uint8_t* px = static_cast<const uint8_t*>(image->pixels) + 360 * image->pitch + 180 * 4;
    EXPECT_LT(px[0], 120);
    EXPECT_GT(px[1], 180);
    EXPECT_LT(px[2], 160);
    SDL_FreeSurface(image);

    std::ifstream in(dir + "/r.json");
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    const auto& score = report["score"];
    const std::vector<double> notes = NoteTimes(report["song"]["slug"]);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(score["totalMiss"], 0) << "nothing missed while away";
    const int hits = score["totalHits"];
    // Paused for most of the three seconds away: the song is at least two seconds behind the
    // world's clock. Had it not paused, it would have reached about 9.5 s.
    EXPECT_LE(hits, NotesDueBy(notes, 10 - 2.0));
    // Resumed: notes after the moment it paused (no later than 4.8 s of song) were played.
    EXPECT_GT(hits, NotesDueBy(notes, 4.8));
}

}  // namespace

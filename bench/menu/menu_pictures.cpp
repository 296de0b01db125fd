// Pictures of the song menu for comparing two builds of the game with scripts/compare_pictures.py:
// the shipped eleven songs and a thousand, at the top of the list, its middle and its end, after a
// finger's flicks, under each tab, at the picture's size and on a phone's taller screen.
//   build-release/bench/menu/menu_pictures OUT_DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/menu/menu_flick.h"
#include "bench/menu/menu_world.h"
#include "engine/backend/display.h"

namespace {

// Renders a fixed set of menu states off screen and saves each as a PNG. main pairs a picture name
// with a catalogue size, a screen size and a move, a callback that brings the list to the state
// wanted. Shoot opens a new world and display for each picture, so no scroll position or tab
// carries over from the one before. It loads the scene, applies the move, then steps, draws and
// saves; a failure goes to stderr and comes back as false.
bool Shoot(const std::string& dir, const std::string& name, int songs, bool stored, int width,
           int height, const std::function<void(bench::MenuWorld&)>& move) {
    bench::MenuWorld menu(songs, stored);
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(width, height, &error);
    if (!display) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    display->Attach(menu.headless.world());
    menu.headless.LoadScene("MenuScene");
    menu.headless.Step(3);
    // The lives countdown follows the real clock.
    if (engine::GameObject* countdown =
            menu.headless.world().Find("Canvas/Header/LivesStatus/Countdown"))
        countdown->SetActive(false);
    // The move looks up the list or a tab in the scene's tree, so it can only run once the scene
    // is loaded.
    move(menu);
    // These frames let the world act on the move before the one draw that is saved.
    menu.headless.Step(2);
    display->Draw();
    const std::string path = dir + "/" + name + ".png";
    if (!display->SavePng(path, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const auto stay = [](bench::MenuWorld&) {};
    const auto middle = [](bench::MenuWorld& m) { m.List().SetVerticalNormalizedPosition(0.5f); };
    // The position counts from the bottom: 0 is the end of the list, 0.5 its middle.
    const auto end = [](bench::MenuWorld& m) { m.List().SetVerticalNormalizedPosition(0); };
    const auto flicked = [](bench::MenuWorld& m) {
        bench::MenuFlicker flicker(m.headless, m.List());
        for (int i = 0; i < 240; ++i) flicker.Frame();
        // Steps on until the glide has stopped, so the picture shows the list at rest.
        m.headless.StepUntil([&] { return m.List().velocity == 0; }, 20);
    };
    const auto tab = [](const char* name) {
        return
            [name](bench::MenuWorld& m) { m.headless.Click(std::string("Canvas/Tabs/") + name); };
    };
    const auto tabThenEnd = [&](const char* name) {
        // The returned callback outlives this call, so it holds its own copy of the name.
        return [name, end](bench::MenuWorld& m) {
            m.headless.Click(std::string("Canvas/Tabs/") + name);
            m.headless.Step();
            end(m);
        };
    };
    bool ok = true;
    for (int songs : {11, 1000}) {
        const std::string n = "songs" + std::to_string(songs) + "_";
        // &= still calls Shoot after an earlier failure, so one bad picture doesn't keep the rest
        // from being made; it only turns the exit code to 1.
        ok &= Shoot(dir, n + "top", songs, false, 540, 960, stay);
        ok &= Shoot(dir, n + "middle", songs, false, 540, 960, middle);
        ok &= Shoot(dir, n + "end", songs, false, 540, 960, end);
        ok &= Shoot(dir, n + "flicked", songs, false, 540, 960, flicked);
        ok &= Shoot(dir, n + "phone_top", songs, false, 540, 1200, stay);
        ok &= Shoot(dir, n + "phone_middle", songs, false, 540, 1200, middle);
        ok &= Shoot(dir, n + "stored_all", songs, true, 540, 960, stay);
        // The profile marks as favourites the played songs whose index divides by 30: only song 0
        // of eleven, but 34 of a thousand (0 to 990).
        ok &= Shoot(dir, n + "stored_favourites", songs, true, 540, 960, tab("FavoritesTab"));
        ok &= Shoot(dir, n + "stored_stored", songs, true, 540, 960, tab("StoredTab"));
        ok &= Shoot(dir, n + "stored_stored_end", songs, true, 540, 960, tabThenEnd("StoredTab"));
        ok &= Shoot(dir, n + "stored_own", songs, true, 540, 960, tab("OwnTab"));
        // Leaves the full list for another tab and returns before scrolling, so it can be held
        // against the plain "end" picture, though that one has no stored songs.
        ok &= Shoot(dir, n + "stored_back_to_all_end", songs, true, 540, 960,
                    [&](bench::MenuWorld& m) {
                        m.headless.Click("Canvas/Tabs/FavoritesTab");
                        m.headless.Step();
                        m.headless.Click("Canvas/Tabs/AllTab");
                        m.headless.Step();
                        end(m);
                    });
    }
    return ok ? 0 : 1;
}

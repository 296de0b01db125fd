#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/testing/headless_world.h"
#include "game/catalogue/game.h"
#include "game/catalogue/level.h"

class SongManager;

class Lane;
class InputControl;
class ScoreManager;

// A bare game scene for song-play tests: a profile and progress store, the song controller with
// its audio source, a 1080 x 1920 canvas with four lanes (note numbers 65/67/69/71, coins
// 64/66/68/70), plain tap-note and hold-note templates, and a score keeper. The song is a chart
// written for the test plus a silent clip, placed among the resources of a folder of its own.
class PlayRig {
  public:
    struct Entry {
        int number;   // note number
        double time;  // seconds
        double length = 0;
    };

    // Lane x in canvas units, left to right, and the hit line's y.
    static constexpr float kLaneX[4] = {-405, -135, 135, 405};
    static constexpr int kLaneNote[4] = {65, 67, 69, 71};

    explicit PlayRig(std::vector<Entry> chart, double seconds = 10,
                     Menu::LevelDifficulty difficulty = Menu::LevelDifficulty::Easy);
    ~PlayRig();

    engine::testing::HeadlessWorld& hw() { return hw_; }
    SongManager& song() const;
    ScoreManager& score() const;
    Lane& lane(int i) const;

    // Presses the start button within a frame, as a click does, and steps that frame: the first
    // running frame, at song time 0.
    void Start();
    // Song time now, seconds.
    double SongTime() const;
    // Steps frames until the song time has reached `seconds`.
    void StepToSongTime(double seconds);

    // The live tap notes of a lane, oldest first.
    std::vector<InputControl*> TapNotes(int lane) const;
    // Canvas position of an object.
    static engine::Vec2 CanvasOf(const InputControl& note);

    const std::string& slug() const { return slug_; }

  private:
    engine::testing::HeadlessWorld hw_;
    std::string slug_ = "rig";
};

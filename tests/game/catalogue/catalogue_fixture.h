#pragma once
// A headless world whose application data folder and streaming-assets folder are fresh temporary
// folders, so the authoring operations write where a test can look, never into the shipped assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "tests/platform/midi/midi_builder.h"

namespace catalogue_test {

class AuthoringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        appData = hw.tempDir() + "/app";
        streaming = hw.tempDir() + "/streaming";
        std::filesystem::create_directories(appData + "/Resources/Levels");
        std::filesystem::create_directories(streaming);
        engine::Paths::SetDataPath(appData);
        engine::Paths::SetStreamingAssetsPath(streaming);
    }

    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    template <class Bytes>
    void WriteBytes(const std::string& path, const Bytes& bytes) {
        Write(path, std::string(bytes.begin(), bytes.end()));
    }
    std::string Read(const std::string& path) {
        return engine::ReadFile(path).value_or("<missing>");
    }
    bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    std::string ChartPath(const std::string& slug) {
        return appData + "/Resources/Levels/" + slug + ".json";
    }
    // A MIDI file of one note of `number` at `tick`, lasting `ticks`, at 120 bpm and 96 ticks per
    // quarter.
    static midi_test::Bytes OneNote(int number, uint32_t tick = 0, uint32_t ticks = 48) {
        midi_test::TrackBuilder t;
        t.NoteOn(tick, number).NoteOff(ticks, number).EndOfTrack();
        return midi_test::File(96, {t});
    }

    engine::testing::HeadlessWorld hw;
    std::string appData, streaming;
};

}  // namespace catalogue_test

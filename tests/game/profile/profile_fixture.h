#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/profile/save_manager.h"

namespace profile_test {

// A fresh headless world with its own empty data folder. A "restart" of the game is a new
// profile object made after the old one is gone, reading the same folder.
class ProfileTest : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;

    // A profile object; it wakes (and reads the save file) at once.
    Player& MakeProfile() { return *hw.world().CreateObject("Player").AddComponent<Player>(); }
    ProgressManager& MakeStore() {
        return *hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    }
    // Destroys the object and finishes the frame, as quitting the game would.
    void Quit(engine::Component& c) {
        engine::Destroy(c.gameObject());
        hw.Step();
    }

    int CountProfiles() {
        int n = 0;
        hw.world().ForEachObject(
            [&](engine::GameObject& o) { n += o.GetComponent<Player>() != nullptr; }, true);
        return n;
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string Aside(const std::string& path) {
        return path + "." + SaveManager::kUnreadableSuffix;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
    }
    static std::string Read(const std::string& path) {
        return engine::ReadFile(path).value_or("<no file>");
    }
};

}  // namespace profile_test

// The end-of-song share: a picture of the drawn frame, handed to the desktop share sheet.
#include "game/scoring/share_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/backend/display.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/play/song_files.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// A red full-canvas background and a share button in a bare world. No display is opened here, so
// each test chooses whether anything draws the screen. The tests tell frames apart by the
// background's colour alone.
class Share : public ::testing::Test {
  protected:
    Share() {
        engine::World& w = hw.world();
        engine::GameObject& canvas = w.CreateObject("Canvas");
        // 1920 canvas units come to 10 world units in height and 1080 to 5.625 in width, the same
        // 9:16 shape as the 108 by 192 display. The float divisor matters, since 1 / 192 in
        // integers would be 0.
        canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& back = w.CreateObject("Background", &canvas);
        back.transform.size = {1080, 1920};
        background = back.AddComponent<engine::Image>();
        background->color = Color::Rgb(255, 0, 0);
        button = w.CreateObject("ShareButton", &canvas).AddComponent<ShareButton>();
        hw.Step();
    }

    void Open() {
        std::string error;
        display = engine::backend::Display::OpenOffscreen(108, 192, &error);
        // On failure this leaves only Open, and the test goes on with a null display.
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
    }

    // Presses the button at the start of a frame, then turns the screen `later` within that frame.
    void PressThenTurn(Color later) {
        // The callback presses first and recolours second, so a picture taken at the moment of the
        // press would show the old colour and one taken after the frame is drawn shows `later`.
        hw.world().beforeUpdate.push_back([this, later] {
            button->OnShareSSBtn();
            background->color = later;
        });
        hw.Step();
        // Takes the callback off again so that the press happens in one frame only. It removes the
        // last entry, which is right as long as nothing else was added during the step.
        hw.world().beforeUpdate.pop_back();
    }

    // The reference picture for a plain background: it draws directly, without stepping the world,
    // and leaves the background in colour `c` afterwards.
    std::string PngOf(Color c) {
        background->color = c;
        display->Draw();
        return display->EncodePng(nullptr);
    }

    std::string Picture() const {
        // A missing file reads as an empty string, so tests can check for the absence of a picture
        // with empty().
        return engine::ReadFile(hw.cacheDir() + "/shared img.png").value_or("");
    }
    std::set<std::string> Kept() const {
        std::set<std::string> names;
        // The iterator throws if the directory does not exist, so call this only after a share has
        // gone through. The set returns the names sorted, which the first test relies on to tell
        // the two files apart.
        for (const auto& e : fs::directory_iterator(hw.dataDir() + "/Shared"))
            names.insert(e.path().filename().string());
        return names;
    }

    // Declared before the display so that it is destroyed after it: the display is attached to
    // this world. The two raw pointers below belong to objects of the world as well.
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;
    engine::Image* background = nullptr;
    ShareButton* button = nullptr;
};

TEST_F(Share, ThePictureIsTheFrameOfThePressFullyDrawnAndGoesToTheSheetWithTheGamesWords) {
    Open();
    PressThenTurn(Color::Rgb(0, 255, 0));
    const std::string picture = Picture();
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The header chunk comes first: width and height, then bit depth 8 and colour type 2, RGB.
    ASSERT_GT(picture.size(), 26u);
    // Bytes 0 to 7 are the signature, 8 to 11 the chunk length, 12 to 15 its type, 16 to 23 width
    // and height, which puts the depth at 24 and the colour type at 25. The size check above keeps
    // these reads in range.
    EXPECT_EQ(picture.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(picture[24]), 8) << "8 bits a channel";
    EXPECT_EQ(static_cast<int>(picture[25]), 2) << "24-bit RGB, no alpha channel";
    // Comparing whole files works because the same pixels encode to the same bytes; the red
    // picture below has to differ, or the match would prove nothing.
    EXPECT_EQ(picture, PngOf(Color::Rgb(0, 255, 0)))
        << "what the frame came to, not its state at the press";
    EXPECT_NE(picture, PngOf(Color::Rgb(255, 0, 0)));

    const std::set<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 2u) << "the picture and its note";
    // In sorted order the picture's name comes before the note's, so the first entry is the copy
    // and the last the note.
    const std::string copy = *kept.begin(), note = *kept.rbegin();
    EXPECT_TRUE(copy.starts_with("shared img ") && copy.ends_with(".png")) << copy;
    EXPECT_EQ(engine::ReadFile(hw.dataDir() + "/Shared/" + copy).value_or(""), picture);
    EXPECT_EQ(engine::ReadFile(hw.dataDir() + "/Shared/" + note).value_or(""),
              std::string(ShareButton::kSubject) + "\n" + ShareButton::kText + "\n" +
                  "https://play.example.com/store/apps/details?id=com.KelvaroGames.Zarvello\n");
    EXPECT_TRUE(hw.log().Contains("Share result: Shared, selected app: " + hw.dataDir() +
                                  "/Shared/" + copy));
}

TEST_F(Share, TwoSharesWriteOneFileNameTheSecondPictureReplacingTheFirst) {
    Open();
    PressThenTurn(Color::Rgb(0, 255, 0));
    // Read into memory before the second press, because that press overwrites the file.
    const std::string first = Picture();
    PressThenTurn(Color::Rgb(0, 0, 255));
    const std::string second = Picture();
    EXPECT_NE(first, second);
    EXPECT_EQ(second, PngOf(Color::Rgb(0, 0, 255)));
    // Counts every entry in the cache directory, so a leftover temporary file would fail the test
    // too.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(hw.cacheDir())) ++files;
    EXPECT_EQ(files, 1u) << "one picture in the cache";
    // Two shares of a picture and a note each, which also requires the kept names to differ
    // between shares.
    EXPECT_EQ(Kept().size(), 4u) << "the sheet keeps both shares";
}

TEST_F(Share, TheStoreLinkFollowsTheStoreHostSetting) {
    // Set after the fixture has built the button, so the link has to read the host when it is
    // asked for.
    ASSERT_TRUE(engine::Settings::Set("store.host", "store.test", nullptr));
    EXPECT_EQ(ShareButton::StoreLink(),
              "https://store.test/store/apps/details?id=com.KelvaroGames.Zarvello");
}

TEST_F(Share, WithNothingDrawingTheScreenNothingIsShared) {
    // Open is not called, so no display is attached when the button is pressed.
    PressThenTurn(Color::Rgb(0, 255, 0));
    EXPECT_TRUE(Picture().empty());
    EXPECT_FALSE(fs::exists(hw.dataDir() + "/Shared"));
    EXPECT_TRUE(hw.log().ContainsError("no picture to share"));
    EXPECT_FALSE(hw.log().Contains("Share result"));
}

// The game scene as the game builds it: a short song played by the bot, then the end-of-song
// screen's share button pressed by a finger.
TEST(ShareInTheGame, TheEndScreensShareButtonSharesThePicture) {
    engine::testing::HeadlessWorld hw;
    const std::string data = hw.tempDir() + "/assets";
    // The asset directory is set and filled before the scene loads, and the slug "short" ties the
    // catalogue entry to the song written below.
    engine::Paths::SetDataPath(data);
    WriteOneSongCatalogue(data, "short", 3, 2);
    Level level;
    level.slug = "short";
    // The three vectors run in parallel, one element in each per note. The last note at 2.0 s
    // falls inside the 3 s song, and the 10 s limit below leaves room for it to end.
    for (double t : {0.5, 1.0, 1.5, 2.0}) {
        level.noteNumbers.push_back(65);
        level.timeStamps.push_back(t);
        level.lengths.push_back(0);
    }
    WriteSong(data, level, 3.0);
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(108, 192, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(hw.world());
    // GameScene is loaded directly, so the player, the progress store, the scene registry and the
    // bot are all put in place before it.
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(hw.world().scenes);
    Autoplay::Attach(hw.world(), AutoplayMode{}, false);
    hw.LoadScene("GameScene");
    ASSERT_TRUE(
        hw.StepUntil([] { return SongManager::Instance && SongManager::Instance->ended; }, 10));

    const std::string button = "Canvas/EndGamePopup/ButtomBG/ShareButton";
    ASSERT_NE(hw.world().Find(button), nullptr);
    ASSERT_NE(hw.world().Find(button)->GetComponent<ShareButton>(), nullptr);
    hw.StepSeconds(3);  // the screen's entrance
    ASSERT_TRUE(hw.Click(button));
    EXPECT_FALSE(engine::ReadFile(hw.cacheDir() + "/shared img.png").value_or("").empty());
    // Only the start of the file name is matched, as the rest of it differs from share to share.
    EXPECT_TRUE(hw.log().Contains("Share result: Shared, selected app: " + hw.dataDir() +
                                  "/Shared/shared img "));
}

}  // namespace

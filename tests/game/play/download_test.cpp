// An online song in the game scene as the game builds it, fetched from a real content server on
// 127.0.0.1 that counts what it is asked for, and kept in the device cache.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/mp3/mp3_decoder.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/catalogue/level.h"
#include "game/play/download_paths.h"
#include "game/play/lane.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "platform/arabic/shaper.h"
#include "tests/engine/web/test_server.h"

namespace {

// Notes that the object it sits on was switched on.
struct ShownProbe : engine::Component {
    // Null until AddComponent has returned, so an OnEnable during the add itself records nothing.
    // Open therefore also looks at the panel directly afterwards.
    bool* seen = nullptr;
    void OnEnable() override {
        if (seen) *seen = true;
    }
};

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// OpenToFailure waits for exactly this title, so a change to the game's wording shows up as a
// timeout there.
const char* const kFailedTitle = "خطأ في التنزيل";
const char* const kFailedText = "الرجاء إعادة المحاولة لاحقاً";

// Registers the decoder once for the whole test program, before the first test runs, as the songs
// here are real mp3 data.
class Mp3DecoderRegistered : public ::testing::Environment {
  public:
    void SetUp() override { engine::RegisterMp3Decoder(); }
};
// The variable exists so that the registration runs during static initialisation, ahead of
// RUN_ALL_TESTS. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const kMp3Decoder = ::testing::AddGlobalTestEnvironment(new Mp3DecoderRegistered);

// A file that cannot be read gives an empty string, so a cached file that is missing fails a
// comparison with real content instead of throwing.
std::string ReadBytes(const std::string& path) { return engine::ReadFile(path).value_or(""); }

std::string Tone() {
    return ReadBytes(std::string(ZARVELLO_SOURCE_DIR) + "/tests/engine/web/fixtures/tone.mp3");
}

// Four entries, of which the tests expect three to count as notes: 60 at 0.05 s ends up in
// counterTimeStamps instead. The text is the same on each call, so it serves both as the server's
// answer and as the expected cache content.
std::string Chart() {
    Level level;
    level.slug = "short";
    for (auto [number, time] :
         std::vector<std::pair<int, double>>{{60, 0.05}, {65, 0.2}, {67, 0.3}, {69, 0.4}}) {
        level.noteNumbers.push_back(number);
        level.timeStamps.push_back(time);
        level.lengths.push_back(0);
    }
    return WriteLevelJson(level);
}

// A port on which nothing listens: bound for a moment, then let go.
int RefusingPort() {
    // The address is zeroed, so bind is given port 0 and the system picks a free one, which
    // getsockname then reads back. As listen is not called, a later connection to that port is
    // refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

// What the server answers for a file.
enum class Answer { Body, NotFound, Truncated, NotAChart, StallAt456, Endless };

// Joins a local content server to a headless world with a one-song catalogue. A test sets what the
// server answers, opens the scene, then compares the panels, the request counts, the cached files
// and the progress store. A second Open in the same test keeps the cache and the store, which is
// how replays are tested.
class OnlineSongTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.routes().Get("/songs/audio/short.mp3",
                            [this](const httplib::Request&, httplib::Response& res) {
                                // Counted before the answer is chosen, so requests that end in an
                                // error count too.
                                ++audioRequests;
                                Serve(audioAnswer, tone, "audio/mpeg", res);
                            });
        server.routes().Get("/songs/midi/short.json",
                            [this](const httplib::Request&, httplib::Response& res) {
                                ++chartRequests;
                                Serve(chartAnswer, Chart(), "application/json", res);
                            });
        ASSERT_TRUE(server.Start());
        // The address is taken after Start and set before any scene opens, so the game's first
        // request already goes to this server.
        ASSERT_TRUE(engine::Settings::Set("content.baseUrl", server.Url("/"), nullptr));
        WriteCatalogue("short");
        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        // Keeping songs is the default for these tests; the one about not keeping them switches it
        // off again.
        Player::instance->saveSongs = true;
        scenes::RegisterScenes(hw.world().scenes);
    }

    // Runs on the server's threads while the test steps the world, so what it shares with the test
    // is either atomic or constant.
    void Serve(Answer answer, const std::string& body, const char* type, httplib::Response& res) {
        switch (answer) {
            case Answer::Body:
                res.set_content(body, type);
                break;
            case Answer::NotFound:
                res.status = 404;
                res.set_content("not here", "text/plain");
                break;
            case Answer::Truncated:
                // A complete response holding only the first 40 bytes: the transfer itself
                // succeeds, and the failure has to come from reading the content.
                res.set_content(body.substr(0, 40), type);
                break;
            case Answer::NotAChart:
                // Likewise a successful transfer, of JSON that breaks off inside an array.
                res.set_content("{\"noteNumbers\":[65,", type);
                break;
            case Answer::Endless:  // a server that never stops sending
                // Chunked, so no length is announced and the client cannot refuse it up front. The
                // stream ends when a write fails because the client has hung up. With the limit of
                // 4,000,000 bytes set by the failure test, the 62nd slice of 65,536 bytes is the
                // one that passes it.
                res.set_chunked_content_provider(type, [](size_t, httplib::DataSink& sink) {
                    const std::string slice(64 * 1024, 'e');
                    return sink.write(slice.data(), slice.size());
                });
                break;
            case Answer::StallAt456:
                // 456 of 1000 bytes, then nothing until the server stops.
                res.set_content_provider(1000, type,
                                         [this](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0)
                                                 sink.write(std::string(456, 'x').data(), 456);
                                             // The announced length of 1000 gives the client a
                                             // fraction to show, 456 / 1000 = 0.456. Holding the
                                             // connection open keeps the progress there long
                                             // enough to be looked at.
                                             server.Hold(5s);
                                             return false;
                                         });
                break;
        }
    }

    // One online song, level id 0, with the given slug.
    void WriteCatalogue(const std::string& slug) {
        // The catalogue lives in the test's own temporary folder, so the shipped assets are only
        // read.
        const std::string data = hw.tempDir() + "/assets";
        fs::create_directories(data + "/Resources/Databases");
        // One test writes the catalogue several times over; without overwrite_existing the second
        // copy would throw because the file is already there.
        fs::copy_file(
            std::string(ZARVELLO_SOURCE_DIR) + "/assets/Resources/Databases/ArtistsDatabase.json",
            data + "/Resources/Databases/ArtistsDatabase.json",
            fs::copy_options::overwrite_existing);
        engine::Paths::SetDataPath(data);
        // The slug goes into the JSON unescaped, so it must not contain quotes or backslashes. The
        // stream is a temporary, closed at the end of the statement, so the file is complete
        // before a scene reads it.
        std::ofstream(data + "/Resources/Databases/LevelsDatabase.json")
            << R"({"levels":[{"slug":")" << slug
            << R"(","Name":"أونلاين","Description":"","Icon":"","duration":1,"bpm":100,)"
               R"("isAd":false,"isCoin":false,"isGem":false,"online":true,"difficulty":2,"mood":0,)"
               R"("artists":[],"artistsSlugs":[]}]})";
    }

    // Opens the game scene and steps until `done` holds (the transfers take real time), noting
    // whether the loading panel was ever on screen. Each frame waits a millisecond of real time,
    // so the budget of simulated seconds is generous: a loaded machine running the sanitizer build
    // can take seconds for a transfer that is otherwise instant.
    bool Open(const std::function<bool()>& done) {
        // On a second Open the previous scene's controller may still be in Instance, and its
        // panels would satisfy `done` at once. The pointer is only compared, not followed.
        const SongManager* before = SongManager::Instance;
        hw.LoadScene("GameScene");
        // A fast transfer can show and hide the panel within one frame, between two looks: the
        // probe on the panel notes every showing.
        engine::GameObject* panel = hw.world().Find("Canvas/LoadingPanel");
        EXPECT_NE(panel, nullptr) << "the game scene has its loading panel";
        // Cleared before the probe is added: on a panel already showing, the probe notes it at
        // once, and a transfer done by the first look would otherwise leave it unseen.
        loadingSeen = false;
        if (panel) panel->AddComponent<ShownProbe>()->seen = &loadingSeen;
        if (panel && panel->activeInHierarchy()) loadingSeen = true;
        // At 1/60 s a frame, 300 simulated seconds are 18,000 frames, and with a millisecond of
        // sleep in each that is at least 18 s of real time.
        return hw.StepUntil(
            [&] {
                std::this_thread::sleep_for(1ms);
                // Until the new scene's controller has started.
                if (!SongManager::Instance || SongManager::Instance == before) return false;
                if (song().loading && song().loading->activeInHierarchy()) loadingSeen = true;
                return done();
            },
            300);
    }
    // The start panel is the sign of success, because it appears only when both the audio and the
    // chart are in; `loaded` is already true after the audio.
    bool OpenToStartPanel() {
        return Open(
            [&] { return song().startGamePanel && song().startGamePanel->activeInHierarchy(); });
    }
    bool OpenToFailure() {
        return Open([&] { return song().mainText->GetText() == kFailedTitle; });
    }

    // Looked up afresh on each call, since each Open brings a new controller. A reference kept
    // from before an Open belongs to the old scene.
    SongManager& song() { return *SongManager::Instance; }
    const Progress& store() { return ProgressManager::instance->_progress; }
    std::string CachedAudio() { return hw.dataDir() + "/Downloads/Audio/short.mp3"; }
    std::string CachedChart() { return hw.dataDir() + "/Downloads/Midi/short.json"; }
    std::string ProgressFile() { return hw.dataDir() + "/ProgressData.json"; }

    // Each lane a quarter of the canvas wide and as tall as the tallest screen shows it, side by
    // side.
    void ExpectLanesLaidOut() {
        // Four lanes of 270 fill a canvas 1080 wide, and positions are measured from its middle:
        // the centres are -405, -135, 135 and 405. A failed ASSERT leaves only this helper, not
        // the calling test.
        ASSERT_EQ(song().lanes.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const engine::Transform& lane = song().lanes[i]->transform();
            EXPECT_EQ(lane.size, engine::Vec2(270, 2520)) << "lane " << i;
            EXPECT_FLOAT_EQ(lane.localPosition.x, -405.0f + 270.0f * i) << "lane " << i;
        }
    }

    // The retry button starts the download that failed, and the song reaches its start panel.
    void RetryAfterAFailure() {
        // The caller must first have set one of the two answers to fail, or the failure title will
        // not appear.
        ASSERT_TRUE(OpenToFailure());
        // Both are put right, so the helper serves a failed audio and a failed chart alike; the
        // caller's request counts tell which file was fetched again.
        audioAnswer = chartAnswer = Answer::Body;
        ASSERT_TRUE(hw.Click("Canvas/LoadingPanel/RetryButton"));
        EXPECT_FALSE(song().retryButton->activeSelf()) << "gone while the download runs";
        EXPECT_NE(song().mainText->GetText(), kFailedTitle);
        ASSERT_TRUE(hw.StepUntil(
            [&] {
                std::this_thread::sleep_for(1ms);
                return song().startGamePanel->activeInHierarchy();
            },
            10));
        EXPECT_FALSE(song().loading->activeInHierarchy());
        EXPECT_TRUE(song().loaded);
        EXPECT_EQ(song().count, 3);
        EXPECT_EQ(ReadBytes(CachedChart()), Chart());
        // The value 2 marks the song as kept on the device.
        EXPECT_EQ(store().downloaded, std::vector<int32_t>{2});
    }

    // The failure text reuses progressText, so that label must stay visible while the bar and the
    // percentage beside it are hidden.
    void ExpectFailureShown() {
        EXPECT_EQ(song().mainText->GetText(), kFailedTitle);
        EXPECT_EQ(song().progressText->GetText(), kFailedText);
        EXPECT_TRUE(song().progressText->gameObject().activeInHierarchy());
        EXPECT_FALSE(song().progressBar->activeSelf());
        EXPECT_FALSE(song().progressTextObj->activeSelf());
        EXPECT_TRUE(song().loading->activeInHierarchy());
        EXPECT_TRUE(song().retryButton->activeInHierarchy());
        EXPECT_FALSE(song().startGamePanel->activeInHierarchy());
    }

    engine::testing::TestServer
        server;  // first made, last gone: the world cancels its requests first
    engine::testing::HeadlessWorld hw;
    const std::string tone = Tone();
    // Atomic because the test changes the answers and reads the counts while the server's threads
    // use them.
    std::atomic<Answer> audioAnswer{Answer::Body}, chartAnswer{Answer::Body};
    std::atomic<int> audioRequests{0}, chartRequests{0};
    bool loadingSeen = false;
};

TEST_F(OnlineSongTest, FirstPlayDownloadsBehindTheLoadingPanelAndKeepsTheSong) {
    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(song().loading->activeInHierarchy());
    EXPECT_FALSE(song().retryButton->activeSelf()) << "no retry without a failure";
    EXPECT_TRUE(song().loaded);
    // The catalogue entry says 1 s, so a duration of 0.5 s shows that the length does not come
    // from there.
    EXPECT_NEAR(song().duration, 0.5, 1e-6);
    EXPECT_NEAR(song().remainingTime, 0.5, 1e-6);
    EXPECT_EQ(song().count, 3);
    // The entry numbered 60 is held here and left out of `count`, which is why four chart entries
    // give a count of 3.
    EXPECT_EQ(song().counterTimeStamps, std::vector<double>{0.05});
    ExpectLanesLaidOut();
    EXPECT_EQ(audioRequests, 1);
    EXPECT_EQ(chartRequests, 1);

    EXPECT_TRUE(ReadBytes(CachedAudio()) == tone);  // not printed: it is binary
    EXPECT_EQ(ReadBytes(CachedChart()), Chart());
    EXPECT_EQ(store().id, std::vector<int32_t>{0});
    EXPECT_EQ(store().downloaded, std::vector<int32_t>{2});
    EXPECT_EQ(store().stars, std::vector<int32_t>{0});
    EXPECT_EQ(store().favorite, std::vector<bool>{false});
    // Compared as exact text, so the order of the fields and the lack of spaces are part of what
    // is checked.
    EXPECT_EQ(
        ReadBytes(ProgressFile()),
        R"({"id":[0],"stars":[0],"favorite":[false],"gemPurchased":[false],"coinPurchased":[false],"downloaded":[2]})");
}

TEST_F(OnlineSongTest, KeptSongOpensFromTheDeviceWithoutPanelOrRequest) {
    ASSERT_TRUE(OpenToStartPanel());
    ASSERT_TRUE(OpenToStartPanel());
    // Open clears the flag each time, so this speaks of the second play alone, while the request
    // counts below cover both plays.
    EXPECT_FALSE(loadingSeen);
    EXPECT_EQ(audioRequests, 1);
    EXPECT_EQ(chartRequests, 1);
    EXPECT_TRUE(song().loaded);
    EXPECT_NEAR(song().duration, 0.5, 1e-6);
    EXPECT_EQ(song().count, 3);
    ExpectLanesLaidOut();
    EXPECT_TRUE(hw.log().Contains("LOADING CLIP " + CachedAudio()));
}

TEST_F(OnlineSongTest, AnEntryOfTheSongIsMarkedInPlace) {
    // Two entries exist before the download, with the song's own in second place. Marking must
    // find it by id: changing the first entry or adding a third would show in the lists below.
    ProgressManager::instance->RecordStars(5, 1);
    ProgressManager::instance->ToggleFavorite(0);
    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_EQ(store().id, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(store().downloaded, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(store().favorite, (std::vector<bool>{false, true}));
    EXPECT_EQ(store().stars, (std::vector<int32_t>{1, 0}));
}

TEST_F(OnlineSongTest, WithoutKeepingSongsNothingIsWrittenAndEachPlayDownloads) {
    Player::instance->saveSongs = false;
    // Gives the store an entry and a file, so that the comparison after the plays has something
    // that could have been changed.
    ProgressManager::instance->ToggleFavorite(0);
    const std::string before = ReadBytes(ProgressFile());
    for (int play = 1; play <= 2; ++play) {
        ASSERT_TRUE(OpenToStartPanel()) << play;
        EXPECT_TRUE(loadingSeen);
        // One more request for each play shows that nothing was reused from the play before.
        EXPECT_EQ(audioRequests, play);
        EXPECT_EQ(chartRequests, play);
    }
    EXPECT_FALSE(fs::exists(hw.dataDir() + "/Downloads"));
    EXPECT_EQ(ReadBytes(ProgressFile()), before);
    EXPECT_EQ(store().downloaded, std::vector<int32_t>{0});
}

TEST_F(OnlineSongTest, PercentageInArabicIndicDigitsThenASpaceForTheChart) {
    audioAnswer = Answer::StallAt456;
    // The stall leaves the slider at 0.456, so waiting for more than 0.4 ends once those bytes
    // have arrived.
    ASSERT_TRUE(Open([&] { return song().loadingSlider->value() > 0.4f; }));
    hw.Step();  // the next poll has written its texts too
    EXPECT_FLOAT_EQ(song().loadingSlider->value(), 0.456f);
    // 45.6 percent is shown rounded, as 46 and not 45. The `text` field holds the shaped form that
    // is drawn, so the expected string has to pass through the shaper too.
    EXPECT_EQ(song().progressCounter->text, platform::arabic::Fix("46%", true, true));
    EXPECT_NE(song().progressCounter->text.find("٤٦"), std::string::npos);
    EXPECT_EQ(song().progressText->GetText(), "الصبر يا جدعان");
    EXPECT_TRUE(song().progressBar->activeInHierarchy());
    EXPECT_TRUE(song().progressTextObj->activeInHierarchy());
    EXPECT_TRUE(hw.log().Contains("Download Progress: 0.456"));

    audioAnswer = Answer::Body;
    chartAnswer = Answer::StallAt456;
    // The first play stalled in its audio and did not reach the chart, so a count of 1 means this
    // play's own chart request.
    ASSERT_TRUE(Open(
        [&] { return chartRequests == 1 && song().progressText->GetText() == "تحميل الإيقاعات"; }));
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            std::this_thread::sleep_for(1ms);
            return song().loadingSlider->value() > 0.4f;
        },
        10));
    // The chart's transfer moves the slider as well, but no percentage is written for it.
    EXPECT_EQ(song().progressCounter->text, " ");
    EXPECT_TRUE(song().loaded);  // the audio is in
    EXPECT_FALSE(song().startGamePanel->activeInHierarchy());
}

TEST_F(OnlineSongTest, FailedDownloadsShowTheFailureTexts) {
    struct Case {
        const char* name;
        Answer audio, chart;
        bool refused;
        // Zero for the audio failures, because the chart is asked for only once the audio is in.
        int charts;  // chart requests made
    };
    // The audio cases come first: once a chart fails, the audio before it is kept.
    const Case cases[] = {
        {"audio 404", Answer::NotFound, Answer::Body, false, 0},
        {"connection refused", Answer::Body, Answer::Body, true, 0},
        {"truncated mp3", Answer::Truncated, Answer::Body, false, 0},
        {"endless audio", Answer::Endless, Answer::Body, false, 0},
        {"chart 404", Answer::Body, Answer::NotFound, false, 1},
        {"chart not json", Answer::Body, Answer::NotAChart, false, 1},
        {"endless chart", Answer::Body, Answer::Endless, false, 1},
    };
    // Low enough to end the endless answers quickly, and still far above what the small chart
    // needs.
    ASSERT_TRUE(engine::Settings::Set("web.maxBodyBytes", "4000000", nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audioAnswer = c.audio;
        chartAnswer = c.chart;
        chartRequests = 0;
        // Worked out anew for each case, so the one after the refused connection goes back to the
        // real server.
        const std::string base = c.refused
                                     ? "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/"
                                     : server.Url("/");
        engine::Settings::Set("content.baseUrl", base, nullptr);
        ASSERT_TRUE(OpenToFailure());
        // A few more frames, so that a late update from the transfer would have time to overwrite
        // the failure texts.
        hw.StepSeconds(0.1);  // and it stays so
        ExpectFailureShown();
        EXPECT_EQ(chartRequests, c.charts);
        // Data cut off at the size limit must not be left in the cache as if it were a whole song.
        if (c.audio == Answer::Endless) {
            EXPECT_FALSE(fs::exists(CachedAudio()));
        }
        EXPECT_FALSE(fs::exists(CachedChart()));
    }
}

TEST_F(OnlineSongTest, RetryAfterAFailedAudioDownloadFetchesTheAudioAgain) {
    audioAnswer = Answer::NotFound;
    RetryAfterAFailure();
    EXPECT_EQ(audioRequests, 2);
    // The first attempt stopped at the audio, so the only chart request is the retry's.
    EXPECT_EQ(chartRequests, 1);
}

TEST_F(OnlineSongTest, RetryAfterAFailedChartDownloadFetchesOnlyTheChart) {
    chartAnswer = Answer::NotFound;
    RetryAfterAFailure();
    // The audio from the first attempt is used again, so the retry repeats only the step that
    // failed.
    EXPECT_EQ(audioRequests, 1);
    EXPECT_EQ(chartRequests, 2);
}

TEST_F(OnlineSongTest, AChartThatFailsAfterTheAudioWasKeptIsFetchedAgainNextTime) {
    chartAnswer = Answer::NotFound;
    ASSERT_TRUE(OpenToFailure());
    EXPECT_EQ(store().downloaded, std::vector<int32_t>{2});  // the audio is kept
    EXPECT_FALSE(fs::exists(CachedChart()));

    chartAnswer = Answer::Body;
    ASSERT_TRUE(OpenToStartPanel());
    // The store already marks the song as kept, yet the chart's file is missing. The game has to
    // notice that from the file and fetch the chart alone.
    EXPECT_TRUE(hw.log().Contains("No File Yet"));
    EXPECT_EQ(audioRequests, 1);  // the kept audio is used
    EXPECT_EQ(chartRequests, 2);
    EXPECT_EQ(ReadBytes(CachedChart()), Chart());
    EXPECT_EQ(song().count, 3);
}

TEST_F(OnlineSongTest, BrokenKeptFilesAreDownloadedAgain) {
    ASSERT_TRUE(OpenToStartPanel());
    // Stands for a kept chart that breaks off: the store still marks the song, so only reading the
    // file can reveal it.
    ASSERT_TRUE(engine::WriteFileAtomic(CachedChart(), "{\"noteNumbers\":"));
    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_EQ(audioRequests, 1);
    EXPECT_EQ(chartRequests, 2);
    EXPECT_EQ(ReadBytes(CachedChart()), Chart());

    // A good chart behind more bytes than a kept chart may take is read no further.
    ASSERT_TRUE(engine::WriteFileAtomic(
        CachedChart(), Chart() + std::string(download_paths::kMostChartBytes, ' ')));
    // Trailing spaces leave the JSON valid, so the size alone is the reason this chart is turned
    // down.
    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_EQ(chartRequests, 3);
    EXPECT_TRUE(hw.log().ContainsError("larger than 16777216 bytes"));
    EXPECT_EQ(ReadBytes(CachedChart()), Chart());

    // The chart is good again by now, so the new audio request can only be due to the broken mp3.
    ASSERT_TRUE(engine::WriteFileAtomic(CachedAudio(), "not an mp3 at all"));
    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(audioRequests, 2);
    EXPECT_TRUE(ReadBytes(CachedAudio()) == tone);  // not printed: it is binary
    EXPECT_EQ(store().downloaded, std::vector<int32_t>{2});
}

TEST_F(OnlineSongTest, CancleDownloadRemovesBothFilesAndTheNextPlayDownloads) {
    ASSERT_TRUE(OpenToStartPanel());
    // Deletes the files but not the mark in the store, so the next play finds a song marked as
    // kept with nothing on disk and must fall back to downloading.
    song().CancleDownload();
    EXPECT_FALSE(fs::exists(CachedAudio()));
    EXPECT_FALSE(fs::exists(CachedChart()));
    EXPECT_EQ(store().downloaded, std::vector<int32_t>{2});  // the store is left alone
    song().CancleDownload();                                 // nothing left to delete is no error

    ASSERT_TRUE(OpenToStartPanel());
    EXPECT_TRUE(hw.log().Contains("DIDN'T EXIST: " + CachedAudio()));
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(audioRequests, 2);
    EXPECT_TRUE(fs::exists(CachedAudio()));
    EXPECT_TRUE(fs::exists(CachedChart()));
}

TEST_F(OnlineSongTest, TheLoadingPanelsBackButtonThrowsAwayTheKeptFilesAndLeaves) {
    // Failing at the chart leaves the audio already kept, so the back button has a file to throw
    // away.
    chartAnswer = Answer::NotFound;
    ASSERT_TRUE(OpenToFailure());
    ASSERT_TRUE(fs::exists(CachedAudio()));
    ASSERT_TRUE(hw.Click("Canvas/LoadingPanel/BackButton"));
    // The click only asks for the menu scene; the frame after it gives the change time to happen.
    hw.Step();
    EXPECT_FALSE(fs::exists(CachedAudio()));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MenuScene");
}

TEST_F(OnlineSongTest, ASlugThatIsNoPlainNameIsNeitherFetchedNorKept) {
    // Put into a path, "../short" would climb out of the folder and "a/b" would add one; in a URL,
    // "x?y" would start a query.
    for (const char* slug : {"../short", "a/b", "..", "", "x?y"}) {
        SCOPED_TRACE(slug);
        WriteCatalogue(slug);
        ASSERT_TRUE(OpenToFailure());
        ExpectFailureShown();
        // Deleting builds its paths from the same slug, so it is tried with each bad name as well.
        song().CancleDownload();
    }
    EXPECT_EQ(audioRequests, 0);
    EXPECT_EQ(chartRequests, 0);
    // A refused slug must not leave an entry in the store either.
    EXPECT_TRUE(store().id.empty());
}

}  // namespace

// The authoring tool as the content scripts run it: real processes, exit codes and messages.
#include <gtest/gtest.h>

#include "engine/testing/child_process.h"
#include "game/catalogue/level.h"
#include "tests/game/catalogue/arrangement_builder.h"
#include "tests/game/catalogue/catalogue_fixture.h"

namespace {

using Outcome = engine::testing::ChildRun;

// Runs the tool as a child process on the fixture's temporary folders. The tests tell three
// outcomes apart by exit code: 0 for success, 1 for input that cannot be used and 2 for a wrong
// command line.
class AuthorCliTest : public catalogue_test::AuthoringTest {
  protected:
    static Outcome Author(const std::vector<std::string>& args) {
        return engine::testing::RunChild(ZARVELLO_AUTHOR, args, 30);
    }
};

TEST_F(AuthorCliTest, ImportMidiConvertsTheFolder) {
    // The note starts at tick 96 and lasts 48, at 96 ticks a quarter and 0.5 s a quarter. That is
    // a start of 0.5 s and a length of 0.25 s, which the chart writes as 2.5 tenths. The chart's
    // slug is expected to be "nagham", without the rest of the file name.
    WriteBytes(streaming + "/nagham one.midi", OneNote(65, 96));
    const Outcome run = Author({"import-midi", "--streaming-assets", streaming, "--data", appData});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Streaming Assets Path: " + streaming), std::string::npos) << run.err;
    EXPECT_EQ(Read(ChartPath("nagham")),
              R"({"slug":"nagham","noteNumbers":[65],"timeStamps":[0.5],"lengths":[2.5]})");
}

TEST_F(AuthorCliTest, ImportMidiFailsAtAFileThatIsNotMidi) {
    WriteBytes(streaming + "/a.midi", OneNote(65, 96));
    // Four bytes of a header are not a MIDI file. Placed between two good files, it shows both
    // what was converted before the stop and what was not reached after it.
    Write(streaming + "/b.midi", "MThd");
    WriteBytes(streaming + "/c.midi", OneNote(67, 96));
    const Outcome run = Author({"import-midi", "--streaming-assets", streaming, "--data", appData});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("MIDI import stopped at b.midi"), std::string::npos) << run.err;
    // The import is not undone on failure: the chart written before the bad file stays.
    EXPECT_TRUE(Exists(ChartPath("a")));
    EXPECT_FALSE(Exists(ChartPath("c")));
}

TEST_F(AuthorCliTest, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Mistakes in the arguments themselves are reported ahead of missing options: the "--data" and
    // "--colour" cases also lack --streaming-assets, yet the message names the argument that is
    // wrong.
    const std::vector<Case> cases = {
        {{}, "usage: zarvello-author"},
        {{"import-midi", "--data", "x"}, "--streaming-assets is required"},
        {{"import-midi", "--data"}, "--data needs a value"},
        {{"import-midi", "--colour", "red"}, "unknown option --colour"},
        {{"export-catalogue", "--data", "a", "--data", "b"}, "given twice"},
        {{"export-catalogue", "stray"}, "unexpected argument \"stray\""},
        {{"make-coffee"}, "unknown command \"make-coffee\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = Author(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Help that was asked for is a success and goes to standard output, while the usage text for
    // an empty command line goes to standard error.
    const Outcome help = Author({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("import-midi --streaming-assets DIR --data DIR"), std::string::npos);
}

TEST_F(AuthorCliTest, ExportCatalogueWritesGamesFromTheLevelsAsset) {
    // The picture's bytes include zeros, so the length 24 is given; without it the string would
    // end at the first zero.
    Write(appData + "/Resources/Sprites/Songs/ward.png",
          std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\1\0\0\0\1\0", 24));
    Write(appData + "/Resources/Databases/LevelsDatabase.json",
          R"({"levels":[{"slug":"ward","Name":"ورد","Icon":"Sprites/Songs/ward","bpm":96,)"
          R"("isAd":true,"difficulty":5,"mood":4}]})");
    const Outcome run = Author({"export-catalogue", "--data", appData});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("1 songs written"), std::string::npos) << run.out;
    // The export turns numbers into names, here difficulty 5 into "Insane" and mood 4 into "Love",
    // cuts the icon's path down to "ward", and fills fields the entry lacks with empty, zero or
    // false values. The comparison is exact, so field order counts too.
    EXPECT_EQ(Read(appData + "/Resources/Databases/Games.json"),
              R"({"list":[{"slug":"ward","Name":"ورد","Description":"","Icon":"ward",)"
              R"("duration":0,"bpm":96,"isAd":true,"isCoin":false,"isGem":false,"online":false,)"
              R"("difficulty":"Insane","mood":"Love","artists":[],"artistsSlugs":[]}]})");
}

TEST_F(AuthorCliTest, ExportCatalogueRefusesAnEntryWithoutPictureAndKeepsTheOldExport) {
    // The entry names an icon, but no picture is written for it in this test.
    Write(appData + "/Resources/Databases/LevelsDatabase.json",
          R"({"levels":[{"slug":"ward","Icon":"Sprites/Songs/ward"}]})");
    Write(appData + "/Resources/Databases/Games.json", "old");
    Outcome run = Author({"export-catalogue", "--data", appData});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("\"ward\" has no icon"), std::string::npos) << run.err;
    // The old export must survive a refused run unchanged.
    EXPECT_EQ(Read(appData + "/Resources/Databases/Games.json"), "old");

    // This folder was never created, so the levels asset itself cannot be read.
    run = Author({"export-catalogue", "--data", hw.tempDir() + "/empty"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("LevelsDatabase.json: cannot be read"), std::string::npos) << run.err;
}

TEST_F(AuthorCliTest, ApplyHoldsMarksTheListedNotes) {
    Level level;
    level.slug = "ward";
    level.noteNumbers = {65, 67};
    level.timeStamps = {1.0, 2.0};
    level.lengths = {5, 8};
    Write(ChartPath("ward"), WriteLevelJson(level));
    // A mark is a time in seconds and a lane. This one picks the note 67 at 2.0 s, whose length
    // goes from 8 to -8.
    Write(hw.tempDir() + "/holds.json", R"({"ward":[[2.0,2]]})");
    // --levels may be repeated, and a folder that does not exist is passed over: the chart is
    // found in the second one.
    Outcome run = Author({"apply-holds", "--holds", hw.tempDir() + "/holds.json", "--levels",
                          hw.tempDir() + "/nowhere", "--levels", appData + "/Resources/Levels"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Level read;
    ASSERT_TRUE(ReadLevelJson(Read(ChartPath("ward")), read));
    EXPECT_EQ(read.lengths, (std::vector<double>{5, -8}));

    // Both entries are wrong, as ward has no note at 3.0 s and gone has no chart. The message must
    // name the missing chart.
    Write(hw.tempDir() + "/holds.json", R"({"ward":[[3.0,2]],"gone":[[1,1]]})");
    run = Author({"apply-holds", "--holds", hw.tempDir() + "/holds.json", "--levels",
                  appData + "/Resources/Levels"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no chart \"gone.json\""), std::string::npos) << run.err;

    // A note of length 0 cannot become a hold: refused, and the chart is left as it was.
    level.lengths = {0, 8};
    // Writes the chart afresh, which also clears the hold left by the first run.
    Write(ChartPath("ward"), WriteLevelJson(level));
    Write(hw.tempDir() + "/holds.json", R"({"ward":[[1.0,1]]})");
    run = Author({"apply-holds", "--holds", hw.tempDir() + "/holds.json", "--levels",
                  appData + "/Resources/Levels"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("has length 0, so it cannot be a hold note"), std::string::npos)
        << run.err;
    // A refused run must not print the summary of holds either.
    EXPECT_EQ(run.out.find("hold notes"), std::string::npos) << run.out;
    EXPECT_EQ(Read(ChartPath("ward")), WriteLevelJson(level));
}

// chart-midi as the content scripts run it: a shipped song's audio gives the length to chart.
TEST_F(AuthorCliTest, ChartMidiWritesTheChartAndLogsWhatItChose) {
    catalogue_test::Arrangement a;
    a.Track("nay", 0);
    // Forty notes, one on each quarter from the second bar on, so the melody starts at 4 * 0.5 = 2
    // s. The drums run from the start for 11 bars, or 22 s, just past the last note.
    for (int i = 0; i < 40; ++i) a.Note((4 + i) * 480, 400, 60 + (i * 5) % 12);
    a.Track("drums", 9).Beat(0, 11);
    // The space and the percent sign check that the path reaches the files whole, neither split
    // nor read as a format.
    const std::string folder = hw.tempDir() + "/my songs 100%";
    WriteBytes(folder + "/nagham.mid", a.Bytes());
    const std::string audio = ZARVELLO_SOURCE_DIR "/assets/Resources/Audio/khatwa.mp3";
    const std::vector<std::string> args = {"chart-midi", "--midi", folder + "/nagham.mid",
                                           "--audio",    audio,    "--difficulty",
                                           "Medium",     "--slug", "nagham",
                                           "--data",     folder};
    const Outcome run = Author(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Channels are logged counting from 1, so the track on channel 0 appears as channel 1.
    for (const char* logged : {"tempo 120.00 bpm", "\"nay\" channel 1: 40 notes", "main voice",
                               "Medium: ", "notes a second (aim 1.60)"})
        EXPECT_NE(run.err.find(logged), std::string::npos) << logged << "\n" << run.err;
    Level level;
    ASSERT_TRUE(ReadLevelJson(Read(folder + "/Resources/Levels/nagham.json"), level));
    EXPECT_EQ(level.slug, "nagham");
    EXPECT_EQ(level.noteNumbers[0], 60);
    EXPECT_NE(run.out.find("nagham.json: "), std::string::npos) << run.out;

    // Relative paths, from inside the folder, write the same chart.
    const std::string made = Read(folder + "/Resources/Levels/nagham.json");
    // Without this the chart of the first run would still be there and the comparison below would
    // pass even if nothing were written.
    std::filesystem::remove(folder + "/Resources/Levels/nagham.json");
    const auto before = std::filesystem::current_path();
    // The child process inherits the working folder, so it is changed only around the run and
    // restored before the checks.
    std::filesystem::current_path(folder);
    const Outcome relative = Author({"chart-midi", "--midi", "nagham.mid", "--audio", audio,
                                     "--difficulty", "Medium", "--slug", "nagham", "--data", "."});
    std::filesystem::current_path(before);
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_EQ(Read(folder + "/Resources/Levels/nagham.json"), made);

    struct Case {
        std::string option, value;
        int exitCode;
        const char* message;
    };
    // A bad slug or difficulty is wrong usage and exits with 2; a file that is missing or of the
    // wrong kind exits with 1. The slug "../nagham" would lead out of the levels folder.
    const Case refusals[] = {
        {"--slug", "../nagham", 2, "is not a song's slug"},
        {"--difficulty", "Brutal", 2, "unknown difficulty \"Brutal\""},
        {"--audio", folder + "/nagham.mid", 1, "nagham.mid: "},
        {"--audio", folder + "/missing.mp3", 1, "missing.mp3: cannot be read"},
        {"--midi", audio, 1, "not a Standard MIDI File"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.message);
        // Each case starts from a fresh copy of the good arguments and replaces the value after
        // one option, so nothing else can cause the refusal. The option must be present in the
        // list.
        std::vector<std::string> changed = args;
        *(std::find(changed.begin(), changed.end(), c.option) + 1) = c.value;
        const Outcome refused = Author(changed);
        EXPECT_EQ(refused.exitCode, c.exitCode);
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    }
}

// chart-audio charts a song from its sound and writes its catalogue entry; a file that is not a
// song, or a song too short to play, writes nothing.
TEST_F(AuthorCliTest, ChartAudioWritesTheChartAndTheEntry) {
    const std::string songs = ZARVELLO_SOURCE_DIR "/tests/game/catalogue/audio_songs";
    const std::string folder = hw.tempDir() + "/data";
    const Outcome run = Author({"chart-audio", "--audio", songs + "/steady.mp3", "--difficulty",
                                "Easy", "--slug", "steady", "--data", folder});
    // The checks below read the files this run writes, so the test ends here if it failed.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Level level;
    ASSERT_TRUE(ReadLevelJson(Read(folder + "/Resources/Levels/steady.json"), level));
    EXPECT_EQ(level.noteNumbers[0], 60);
    const std::string entry = Read(folder + "/Resources/Databases/Songs/steady.json");
    // The entry holds the tempo heard in the sound, 119.9, and not the 120 bpm the song was
    // written at. The comma in the pattern rules out further digits.
    EXPECT_NE(entry.find("\"bpm\":119.9,"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\"difficulty\":\"Easy\""), std::string::npos) << entry;
    EXPECT_NE(run.out.find("119.9 bpm"), std::string::npos) << run.out;

    struct Case {
        std::string audio;
        const char* message;
    };
    const Case refusals[] = {
        {songs + "/steady.mid", "not an MP3 song"},
        {songs + "/short.mp3", "under 30 s"},
        {songs + "/silence.mp3", "silent"},
    };
    for (const Case& c : refusals) {
        // A slug of its own keeps these runs apart from the chart of "steady" above, so finding
        // other.json could only mean that a refused run wrote it.
        const Outcome refused = Author({"chart-audio", "--audio", c.audio, "--difficulty", "Easy",
                                        "--slug", "other", "--data", folder});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_FALSE(Exists(folder + "/Resources/Levels/other.json"));
    }
}

}  // namespace

// The authoring tool as the content scripts run it: real processes, exit codes and messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "game/catalogue/level.h"
#include "tests/game/catalogue/catalogue_fixture.h"
#include "tests/platform/midi/midi_builder.h"

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class AuthorCliTest : public catalogue_test::AuthoringTest {
  protected:
    Outcome Author(std::vector<std::string> args) {
        args.insert(args.begin(), ZARVELLO_AUTHOR);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = hw.tempDir() + "/out.txt", errPath = hw.tempDir() + "/err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        Outcome run;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
        int status = 0;
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = Read(outPath);
        run.err = Read(errPath);
        return run;
    }

    static midi_test::Bytes OneNote(int number) {
        midi_test::TrackBuilder t;
        t.NoteOn(96, number).NoteOff(48, number).EndOfTrack();
        return midi_test::File(96, {t});
    }
};

TEST_F(AuthorCliTest, ImportMidiConvertsTheFolder) {
    WriteBytes(streaming + "/nagham one.midi", OneNote(65));
    const Outcome run = Author({"import-midi", "--streaming-assets", streaming, "--data", appData});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Streaming Assets Path: " + streaming), std::string::npos) << run.err;
    EXPECT_EQ(Read(ChartPath("nagham")),
              R"({"slug":"nagham","noteNumbers":[65],"timeStamps":[0.5],"lengths":[2.5]})");
}

TEST_F(AuthorCliTest, ImportMidiFailsAtAFileThatIsNotMidi) {
    WriteBytes(streaming + "/a.midi", OneNote(65));
    Write(streaming + "/b.midi", "MThd");
    WriteBytes(streaming + "/c.midi", OneNote(67));
    const Outcome run = Author({"import-midi", "--streaming-assets", streaming, "--data", appData});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("MIDI import stopped at b.midi"), std::string::npos) << run.err;
    EXPECT_TRUE(Exists(ChartPath("a")));
    EXPECT_FALSE(Exists(ChartPath("c")));
}

TEST_F(AuthorCliTest, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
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
    const Outcome help = Author({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("import-midi --streaming-assets DIR --data DIR"), std::string::npos);
}

TEST_F(AuthorCliTest, ExportCatalogueWritesGamesFromTheLevelsAsset) {
    Write(appData + "/Resources/Sprites/Songs/ward.png",
          std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\1\0\0\0\1\0", 24));
    Write(appData + "/Resources/Databases/LevelsDatabase.json",
          R"({"levels":[{"slug":"ward","Name":"ورد","Icon":"Sprites/Songs/ward","bpm":96,)"
          R"("isAd":true,"difficulty":5,"mood":4}]})");
    const Outcome run = Author({"export-catalogue", "--data", appData});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("1 songs written"), std::string::npos) << run.out;
    EXPECT_EQ(Read(appData + "/Resources/Databases/Games.json"),
              R"({"list":[{"slug":"ward","Name":"ورد","Description":"","Icon":"ward",)"
              R"("duration":0,"bpm":96,"isAd":true,"isCoin":false,"isGem":false,"online":false,)"
              R"("difficulty":"Insane","mood":"Love","artists":[],"artistsSlugs":[]}]})");
}

TEST_F(AuthorCliTest, ExportCatalogueRefusesAnEntryWithoutPictureAndKeepsTheOldExport) {
    Write(appData + "/Resources/Databases/LevelsDatabase.json",
          R"({"levels":[{"slug":"ward","Icon":"Sprites/Songs/ward"}]})");
    Write(appData + "/Resources/Databases/Games.json", "old");
    Outcome run = Author({"export-catalogue", "--data", appData});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("\"ward\" has no icon"), std::string::npos) << run.err;
    EXPECT_EQ(Read(appData + "/Resources/Databases/Games.json"), "old");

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
    Write(hw.tempDir() + "/holds.json", R"({"ward":[[2.0,2]]})");
    Outcome run = Author({"apply-holds", "--holds", hw.tempDir() + "/holds.json", "--levels",
                          hw.tempDir() + "/nowhere", "--levels", appData + "/Resources/Levels"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Level read;
    ASSERT_TRUE(ReadLevelJson(Read(ChartPath("ward")), read));
    EXPECT_EQ(read.lengths, (std::vector<double>{5, -8}));

    Write(hw.tempDir() + "/holds.json", R"({"ward":[[3.0,2]],"gone":[[1,1]]})");
    run = Author({"apply-holds", "--holds", hw.tempDir() + "/holds.json", "--levels",
                  appData + "/Resources/Levels"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no chart \"gone.json\""), std::string::npos) << run.err;
}

}  // namespace

/*
 * Checks the import that turns .midi files in the streaming assets folder into JSON chart
 * documents named by slug. Most tests build MIDI bytes, write them into that folder, run
 * LevelCreation::Read and look at the charts it leaves, through ReadLevelJson or as raw text. The
 * failure tests check the error text and, where it matters, which charts exist afterwards.
 * GetDataFromMidi takes its input from the static midiFile, which the fixture clears after each
 * test.
 */
#include "game/catalogue/level_creation.h"

#include <gtest/gtest.h>

#include "game/catalogue/chart_time.h"
#include "tests/game/catalogue/catalogue_fixture.h"
#include "tests/platform/midi/midi_builder.h"

namespace {

using midi_test::TrackBuilder;

class LevelCreationTest : public catalogue_test::AuthoringTest {
  protected:
    // The static file outlives the fixture object, so without this reset a later test in the same
    // process could convert a file left by an earlier one.
    void TearDown() override { LevelCreation::midiFile.reset(); }

    // Uses EXPECT because gtest's fatal ASSERT macros cannot stand in a function that returns a
    // value. After a failed read the caller still gets a level, so its own comparisons may fail as
    // well.
    Level ReadChart(const std::string& slug) {
        Level level;
        std::string error;
        EXPECT_TRUE(ReadLevelJson(Read(ChartPath(slug)), level, &error)) << error;
        return level;
    }
};

TEST_F(LevelCreationTest, TimesAreMinutesSecondsAndWholeMilliseconds) {
    // 96 ticks per quarter note. tempo 120 bpm: 192 ticks a second.
    TrackBuilder conductor, notes;
    // At 192 ticks a second, tick 12000 comes after 62.5 s. From there a quarter lasts half as
    // long, so 384 ticks pass in a second.
    conductor.Tempo(0, 500000).Tempo(12000, 250000).EndOfTrack();
    notes
        .NoteOn(1, 65)           // 1/192 s = 5.208 ms: the part below a millisecond is dropped
        .NoteOff(48, 65)         // 48 ticks: 0.25 s, length value 2.5
        .NoteOn(12000 - 49, 67)  // tick 12000: 1 min 2.5 s, where the tempo doubles
        .NoteOff(48, 67)         // after the change: still converted as 48 ticks from the start
        .NoteOn(336, 69)         // 384 ticks after the change at 250000 µs per quarter: 63.5 s
        .NoteOff(1, 69)          // 1 tick from the start: 5 ms
        .EndOfTrack();
    WriteBytes(streaming + "/tempo.midi", midi_test::File(96, {conductor, notes}));
    ASSERT_TRUE(LevelCreation::Read());
    const Level level = ReadChart("tempo");
    EXPECT_EQ(level.slug, "tempo");
    EXPECT_EQ(level.noteNumbers, (std::vector<int32_t>{65, 67, 69}));
    EXPECT_EQ(level.timeStamps, (std::vector<double>{0.005, 62.5, 63.5}));
    // A length is ten times the seconds its tick count would last from tick 0. The second note's
    // 48 ticks give 48 / 192 * 10 = 2.5, although at the tempo in force there they last only 0.125
    // s. The last note's 5.208 ms is cut to 5 ms before it is multiplied, hence 0.05.
    EXPECT_EQ(level.lengths, (std::vector<double>{2.5, 2.5, 0.005 * 10}));
}

// The comparison is exact, with no tolerance, so ChartSeconds must round just as this sum of parts
// does. The stride is 17 µs short of a second, so the part below a second shifts a little at each
// step.
TEST(ChartSecondsTest, AreTheClockPartsOfTheTime) {
    // Over more than an hour in an odd stride, and from a time before 0.
    for (int64_t micros = -3'000'000; micros < 3'700'000'000; micros += 999'983) {
        const platform::midi::MetricTime t{micros};
        ASSERT_EQ(ChartSeconds(t), t.minutes() * 60.0 + t.seconds() + t.milliseconds() / 1000.0)
            << micros;
    }
    // This is 1 h 0 min 59.999999 s: the hour and the last 999 µs are dropped, and nothing rounds
    // up to 60.
    EXPECT_EQ(ChartSeconds({3'659'999'999}), 59.999);
}

TEST_F(LevelCreationTest, AnHourIsNotCounted) {
    // A note at 1 h 0 min 2 s: the hours are dropped, the minutes and seconds kept.
    TrackBuilder t;
    t.Tempo(0, 1'000'000).NoteOn(3602, 65).NoteOff(1, 65).EndOfTrack();  // 1 tick a second
    WriteBytes(streaming + "/long.midi", midi_test::File(1, {t}));
    ASSERT_TRUE(LevelCreation::Read());
    EXPECT_EQ(ReadChart("long").timeStamps, (std::vector<double>{2.0}));
}

// The slug ends at the first space, so "sahra v2 final" becomes "sahra". A .mid file is passed
// over without failing the import.
TEST_F(LevelCreationTest, SlugIsTheFirstWordAndOnlyDotMidiFilesAreRead) {
    WriteBytes(streaming + "/sahra v2 final.midi", OneNote(65));
    WriteBytes(streaming + "/layali.midi", OneNote(67));
    WriteBytes(streaming + "/other.mid", OneNote(69));
    Write(streaming + "/notes.txt", "not a chart");
    ASSERT_TRUE(LevelCreation::Read());
    EXPECT_EQ(ReadChart("sahra").noteNumbers, (std::vector<int32_t>{65}));
    EXPECT_EQ(ReadChart("layali").noteNumbers, (std::vector<int32_t>{67}));
    EXPECT_FALSE(Exists(ChartPath("other")));
    EXPECT_FALSE(Exists(ChartPath("sahra v2 final")));
    EXPECT_TRUE(hw.log().Contains("Streaming Assets Path: " + streaming));
    EXPECT_TRUE(hw.log().Contains("sahra v2 final.midi"));
    EXPECT_TRUE(hw.log().Contains("layali.midi"));
}

// Both names give the slug "qamar", and the chart must hold the note of "b", 71. The stale text
// written beforehand is not JSON, so ReadChart would fail if the import kept an existing chart.
TEST_F(LevelCreationTest, TheLaterOfTwoFilesWithOneSlugReplacesTheChart) {
    WriteBytes(streaming + "/qamar a.midi", OneNote(65));
    WriteBytes(streaming + "/qamar b.midi", OneNote(71));
    Write(ChartPath("qamar"), "stale");
    ASSERT_TRUE(LevelCreation::Read());
    EXPECT_EQ(ReadChart("qamar").noteNumbers, (std::vector<int32_t>{71}));
}

// A note counts only once it is closed, so the lone note-on adds nothing. The chart is still
// written, with its lists empty.
TEST_F(LevelCreationTest, AFileWithoutNotesGivesThreeEmptyLists) {
    TrackBuilder t;
    t.Tempo(0, 400000).Channel(0, 0xC0, 5).NoteOn(10, 65).EndOfTrack(20);  // never closed
    WriteBytes(streaming + "/silence.midi", midi_test::File(96, {t}));
    ASSERT_TRUE(LevelCreation::Read());
    EXPECT_EQ(Read(ChartPath("silence")),
              R"({"slug":"silence","noteNumbers":[],"timeStamps":[],"lengths":[]})");
}

// The import is not all or nothing: the chart of a.midi, finished before the failure, stays on
// disk, while c.midi is never reached.
TEST_F(LevelCreationTest, AFileThatIsNotMidiStopsTheImportThere) {
    WriteBytes(streaming + "/a.midi", OneNote(65));
    Write(streaming + "/b.midi", "RIFF....WAVE");
    WriteBytes(streaming + "/c.midi", OneNote(67));
    std::string error;
    EXPECT_FALSE(LevelCreation::Read(&error));
    EXPECT_NE(error.find("MIDI import stopped at b.midi"), std::string::npos) << error;
    EXPECT_NE(error.find("not a Standard MIDI File"), std::string::npos) << error;
    EXPECT_TRUE(hw.log().ContainsError("b.midi"));
    EXPECT_TRUE(Exists(ChartPath("a")));
    EXPECT_FALSE(Exists(ChartPath("b")));
    EXPECT_FALSE(Exists(ChartPath("c")));
}

// The import must report the missing folder and not create it.
TEST_F(LevelCreationTest, AMissingLevelsFolderStopsTheImport) {
    std::filesystem::remove_all(appData + "/Resources/Levels");
    WriteBytes(streaming + "/a.midi", OneNote(65));
    std::string error;
    EXPECT_FALSE(LevelCreation::Read(&error));
    EXPECT_NE(error.find("Levels does not exist"), std::string::npos) << error;
    EXPECT_FALSE(Exists(appData + "/Resources/Levels"));
}

// The first word of " lead" is the empty text before the space, which would make the chart's file
// name just ".json".
TEST_F(LevelCreationTest, ANameBeginningWithASpaceIsRefusedInsteadOfWritingDotJson) {
    WriteBytes(streaming + "/ lead.midi", OneNote(65));
    std::string error;
    EXPECT_FALSE(LevelCreation::Read(&error));
    EXPECT_NE(error.find("gives no slug"), std::string::npos) << error;
    EXPECT_FALSE(Exists(ChartPath("")));
}

TEST_F(LevelCreationTest, AMissingStreamingAssetsFolderIsAClearFailure) {
    engine::Paths::SetStreamingAssetsPath(hw.tempDir() + "/nowhere");
    std::string error;
    EXPECT_FALSE(LevelCreation::Read(&error));
    EXPECT_NE(error.find("cannot list"), std::string::npos) << error;
}

// The chart documents of the shipped songs' MIDI files and of the reader's fixtures, as the
// import wrote them when they were made: a change to the import must leave every byte as it was.
// A new fixture's document is what the import writes of it, checked by eye.
TEST_F(LevelCreationTest, ShippedAndFixtureFilesImportToTheSameBytesAsBefore) {
    const std::string source = ZARVELLO_SOURCE_DIR;
    const std::vector<std::string> folders = {source + "/assets/StreamingAssets",
                                              source + "/content/online-charts",
                                              source + "/tests/platform/midi/fixtures"};
    std::vector<std::string> slugs;
    for (const auto& entry :
         std::filesystem::directory_iterator(ZARVELLO_TEST_FIXTURES "/imported")) {
        // The expected documents decide what is imported: each stem is a slug, looked up in the
        // three folders under both extensions. The copy is named .midi because Read ignores .mid
        // files. copy_file throws if its target exists, so a slug may have only one source among
        // them.
        const std::string slug = entry.path().stem().string();
        slugs.push_back(slug);
        for (const std::string& folder : folders)
            for (const char* extension : {".midi", ".mid"})
                if (Exists(folder + "/" + slug + extension))
                    std::filesystem::copy_file(folder + "/" + slug + extension,
                                               streaming + "/" + slug + ".midi");
    }
    // Keeps the test from passing on an empty or thinned-out fixture folder, where the loop below
    // would compare little or nothing.
    ASSERT_GE(slugs.size(), 13u);
    ASSERT_TRUE(LevelCreation::Read());
    for (const std::string& slug : slugs)
        EXPECT_EQ(Read(ChartPath(slug)), Read(ZARVELLO_TEST_FIXTURES "/imported/" + slug + ".json"))
            << slug;
}

TEST_F(LevelCreationTest, GetDataFromMidiConvertsTheStaticFile) {
    // Sets the static file directly, so the conversion runs without the folder scan. The note
    // starts at 0.5 s and lasts 0.5 s, which gives the length value 5.
    LevelCreation::midiFile = platform::midi::MidiFile::ReadBytes(OneNote(60, 96, 96));
    ASSERT_TRUE(LevelCreation::midiFile);
    ASSERT_TRUE(LevelCreation::GetDataFromMidi("direct"));
    EXPECT_EQ(Read(ChartPath("direct")),
              R"({"slug":"direct","noteNumbers":[60],"timeStamps":[0.5],"lengths":[5]})");
    // With no file held, the call must fail with a reason.
    LevelCreation::midiFile.reset();
    std::string error;
    EXPECT_FALSE(LevelCreation::GetDataFromMidi("none", &error));
    EXPECT_NE(error.find("no MIDI file"), std::string::npos) << error;
}

}  // namespace

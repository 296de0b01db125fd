#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/json/json_utility.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/headless_world.h"

namespace fs = std::filesystem;
using engine::testing::HeadlessWorld;

namespace {

struct Inner {
    int n = 0;
    ZV_FIELDS(n)
};

// Keys deliberately not in alphabetical order: the output must follow the declaration.
struct Record {
    // The default is not empty so that the read test can tell a field left alone from one that was
    // reset.
    std::string zeta = "z";
    float alpha = 0;
    double mid = 0;
    bool flag = false;
    std::vector<int> list;
    Inner inner;
    ZV_FIELDS(zeta, alpha, mid, flag, list, inner)
};

// The underlying type sets the range a number is checked against: 4294967296 is 2^32, which would
// become 0, a valid A, if it were cut to 32 bits.
enum class Kind : int32_t { A = 0 };

// One field for each kind of range check: signed and unsigned integers, a float, an enum, and
// integers inside a list.
struct Narrow {
    int32_t whole = 0;
    uint8_t small = 0;
    float single = 0;
    Kind kind = Kind::A;
    std::vector<int32_t> list;
    ZV_FIELDS(whole, small, single, kind, list)
};

TEST(Json, WritesCompactInDeclarationOrderWithShortestFloats) {
    Record r;
    r.alpha = 62.5f;
    r.mid = 0.1;
    r.flag = true;
    r.list = {3, 1};
    r.inner.n = 7;
    EXPECT_EQ(engine::json::ToJson(r),
              R"({"zeta":"z","alpha":62.5,"mid":0.1,"flag":true,"list":[3,1],"inner":{"n":7}})");
}

TEST(Json, FloatTextReadsBackToTheSameFloat) {
    // The comparison is exact, so the text needs enough digits to pick out the same float again.
    // 123456.789f, for example, really holds 123456.7890625.
    for (float v : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, -2.5f, 0.0f}) {
        std::string text;
        engine::json::AppendNumber(text, v);
        EXPECT_EQ(std::stof(text), v) << text;
    }
    // A whole float is written without a decimal point or trailing zero.
    std::string whole;
    engine::json::AppendNumber(whole, 3.0f);
    EXPECT_EQ(whole, "3");
}

// Doubles are written as the standard library's shortest text, and times of whole milliseconds take
// a quicker way there: both must give the same bytes, around the edges of the quick way too.
TEST(Json, DoublesAreWrittenAsToCharsWritesThem) {
    std::vector<double> values = {
        0.0,    -0.0,      0.001,      -0.001,  0.0005,     0.0015,   1e-300,
        5e-324, 99999.999, -99999.999, 100000,  100000.001, 1e5 - 1,  12000,
        10000,  1e21,      0.1 + 0.2,  1.0 / 3, 62.5,       3599.999, 4503599627370497.0};
    // Chart times as the import makes them (minutes × 60 + seconds + milliseconds / 1000), lengths
    // ten times such a time, and plain thousandths, over more than an hour.
    for (int ms = 0; ms < 3'700'000; ms += 13) {
        const double t = ms / 60'000 % 60 * 60.0 + ms / 1000 % 60 + ms % 1000 / 1000.0;
        values.insert(values.end(), {t, t * 10, -t, ms / 1000.0, ms / 100.0});
    }
    // Doubles a step or two beside thousandths, powers of two (whose step below is half the one
    // above), and doubles of every kind from the quick way's range and around it.
    for (int n = 1; n < 200'000; n += 13) {
        double v = n / 1000.0;
        for (int i = 0; i < 3; ++i) values.push_back(v = std::nextafter(v, 1e9));
        v = n / 1000.0;
        for (int i = 0; i < 3; ++i) values.push_back(v = std::nextafter(v, 0.0));
    }
    for (double p = 1.0 / 2048; p < 2e5; p *= 2)
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e9), -p});
    uint64_t seed = 12345;
    for (int i = 0; i < 100'000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
        values.push_back(std::pow(10.0, -4 + 10 * unit) * (i % 2 ? 1 : -1));
    }
    std::string list = "[";  // what a list of them must read, written a piece at a time
    for (double v : values) {
        std::string text;
        engine::json::AppendNumber(text, v);
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, v).ptr;
        ASSERT_EQ(text, std::string(expected, end)) << "for the double nearest " << expected;
        list += (list.size() > 1 ? "," : "") + text;
    }
    std::string written;
    engine::json::AppendValue(written, values);
    EXPECT_EQ(written, list + "]");
}

TEST(Json, ReadsPresentKeysAndNamesTheFaultOtherwise) {
    Record r;
    ASSERT_TRUE(engine::json::FromJson(R"({"alpha":2.25,"list":[4],"inner":{"n":9}})", r));
    EXPECT_EQ(r.alpha, 2.25f);
    EXPECT_EQ(r.list, std::vector<int>{4});
    EXPECT_EQ(r.inner.n, 9);
    // The text has no zeta, so the field keeps its default: reading touches only the fields whose
    // keys are present.
    EXPECT_EQ(r.zeta, "z");

    struct Case {
        const char* text;
        const char* error;
    };
    // The place in a message is a path from the top of the document. List positions count from 0,
    // so "x", the second element, is list[1], and a nested field is joined with a dot. Nothing is
    // converted to fit: 1.5 is not cut to 1, and 1 does not count as true.
    for (const Case& c : {Case{"{", "not valid JSON"}, Case{"[1]", "document: expected an object"},
                          Case{R"({"list":[1,"x"]})", "list[1]: expected an integer"},
                          Case{R"({"inner":{"n":1.5}})", "inner.n: expected an integer"},
                          Case{R"({"flag":1})", "flag: expected true or false"}}) {
        // A new Record for each case, so nothing read before an earlier fault carries over.
        Record bad;
        std::string error;
        EXPECT_FALSE(engine::json::FromJson(c.text, bad, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Every integer is read against the range of its field's type: nothing is narrowed on the way.
TEST(Json, NumbersOutsideTheirFieldsTypeAreRefusedNamingTheirPlace) {
    struct Case {
        const char* text;
        const char* error;  // "" when it reads
    };
    // The first case sits at or just inside the limits, the others go beyond them. Several would
    // look valid after wrapping: 4294967361 is 2^32 + 65 and would read as 65, 256 would become 0
    // in eight bits, and -1 would become 255.
    const Case cases[] = {
        {R"({"whole":2147483647,"small":255,"single":3.4e38,"kind":0,"list":[-2147483648]})", ""},
        {R"({"whole":2147483648})", "whole: 2147483648 is out of range for a 32-bit integer"},
        {R"({"whole":-2147483649})", "whole: -2147483649 is out of range for a 32-bit integer"},
        {R"({"list":[65,4294967361]})", "list[1]: 4294967361 is out of range for a 32-bit integer"},
        {R"({"whole":18446744073709551615})",
         "whole: 18446744073709551615 is out of range for a 32-bit integer"},
        {R"({"small":256})", "small: 256 is out of range for a 8-bit unsigned integer"},
        {R"({"small":-1})", "small: -1 is out of range for a 8-bit unsigned integer"},
        {R"({"kind":4294967296})", "kind: 4294967296 is out of range for a 32-bit integer"},
        {R"({"single":1e39})", "single: 1e+39 is out of range for a float"},
    };
    for (const Case& c : cases) {
        Narrow n;
        std::string error;
        const bool ok = engine::json::FromJson(c.text, n, &error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        // For the case that reads, this also checks that success leaves the error empty.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Storage, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    HeadlessWorld hw;
    // The test never creates sub, so the first write is expected to make the folder.
    std::string path = hw.dataDir() + "/sub/file.txt";
    ASSERT_TRUE(engine::WriteFileAtomic(path, "one"));
    ASSERT_TRUE(engine::WriteFileAtomic(path, "two"));
    EXPECT_EQ(engine::ReadFile(path).value_or(""), "two");
    // A temporary file left beside the target would raise the count to 2.
    int files = 0;
    for (auto& e : fs::directory_iterator(hw.dataDir() + "/sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A missing file gives no value at all, which is different from an empty file.
    EXPECT_FALSE(engine::ReadFile(hw.dataDir() + "/missing").has_value());
}

TEST(Storage, MoveAsideKeepsEveryUnreadableCopy) {
    HeadlessWorld hw;
    std::string path = hw.dataDir() + "/save.dat";
    ASSERT_TRUE(engine::WriteFileAtomic(path, "first"));
    std::string a = engine::MoveAside(path, "unreadable");
    ASSERT_TRUE(engine::WriteFileAtomic(path, "second"));
    std::string b = engine::MoveAside(path, "unreadable");
    // Both moves ask for the same suffix, so the second must find another name or it would
    // overwrite the first copy.
    EXPECT_NE(a, b);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(engine::ReadFile(a).value_or(""), "first");
    EXPECT_EQ(engine::ReadFile(b).value_or(""), "second");
}

// A kill between creating the temporary file and renaming it leaves the temporary behind; the
// next write into that folder removes such orphans, and only those: a fresh one may belong to a
// writer that is still at work, and files of other names are not ours.
TEST(Storage, WritingAFolderRemovesItsStaleTemporaryFiles) {
    HeadlessWorld hw;
    const fs::path folder = fs::path(hw.dataDir()) / "Downloads";
    fs::create_directories(folder);
    // Taken from the file clock so that it can be passed to last_write_time.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto make = [&](const std::string& name, bool old) {
        ASSERT_TRUE(engine::WriteFileAtomic((folder / name).string(), "x"));
        // The time is set back after the write, because writing stamps the file with the current
        // time.
        if (old) fs::last_write_time(folder / name, hourAgo);
    };
    // Both stale names end in .tmp- and six characters. Of the names that must stay although they
    // are old, notes.tmp-1 has one character there and mine.tmp-abcdef.txt goes on after its six.
    make("song.mp3.tmp-a1B2c3", true);
    make("Player.ZVDATA.tmp-XyZ789", true);
    make("other.mp3.tmp-Q1w2E3", false);  // being written right now
    make("notes.tmp-1", true);            // not a name we make
    make("mine.tmp-abcdef.txt", true);
    ASSERT_TRUE(engine::WriteFileAtomic((folder / "chart.json").string(), "{}"));
    EXPECT_FALSE(fs::exists(folder / "song.mp3.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(folder / "Player.ZVDATA.tmp-XyZ789"));
    EXPECT_TRUE(fs::exists(folder / "other.mp3.tmp-Q1w2E3"));
    EXPECT_TRUE(fs::exists(folder / "notes.tmp-1"));
    EXPECT_TRUE(fs::exists(folder / "mine.tmp-abcdef.txt"));
    EXPECT_EQ(engine::ReadFile((folder / "chart.json").string()).value_or(""), "{}");
}

TEST(Storage, PlayerPrefsSurviveAReload) {
    HeadlessWorld hw;
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("music", 0.75f), 0.75f);
    engine::PlayerPrefs::SetFloat("music", 0.3f);
    // No save call comes before this, so a value that has been set must survive a reload by
    // itself.
    engine::PlayerPrefs::Reload();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("music"));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("music"), 0.3f);
    engine::PlayerPrefs::DeleteAll();
    // Reloading again shows that the deletion reached the stored copy and not just the values in
    // memory.
    engine::PlayerPrefs::Reload();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
}

// A file past its bound, or no JSON object, is set aside, logged with why, and the store starts
// empty; the next value written makes a good file again.
TEST(Storage, AnUnreadablePlayerPrefsFileIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"too large", "{\"music\":0.5" + std::string(64 * 1024, ' ') + "}", "larger than 65536"},
        {"no object", "[0.5]", "not a JSON object"},
        {"not JSON", "{\"music\":", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessWorld hw;
        const std::string path = engine::Paths::persistentDataPath() + "/prefs.json";
        ASSERT_TRUE(engine::WriteFileAtomic(path, c.bytes));
        engine::PlayerPrefs::Reload();
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
        EXPECT_TRUE(hw.log().ContainsError(c.why));
        EXPECT_EQ(engine::ReadFile(path + ".unreadable").value_or(""), c.bytes) << "kept aside";
        engine::PlayerPrefs::SetFloat("music", 0.25f);
        engine::PlayerPrefs::Reload();
        EXPECT_EQ(engine::PlayerPrefs::GetFloat("music"), 0.25f);
    }
}

TEST(Settings, OverridesApplyAndFaultsNameTheFileAndTheProblem) {
    const std::string doc = R"({"content.baseUrl":"http://a","log.enabled":true})";
    std::string error;
    // The override names a key the document also has, and its value wins; log.enabled has no
    // override and keeps the document's value.
    ASSERT_TRUE(engine::Settings::LoadText(doc, "s.json", {"content.baseUrl=http://b"}, &error))
        << error;
    EXPECT_EQ(engine::Settings::GetString("content.baseUrl"), "http://b");
    EXPECT_TRUE(engine::Settings::GetBool("log.enabled"));

    struct Case {
        std::string text;
        std::vector<std::string> overrides;
        std::string mentions;
    };
    for (const Case& c :
         {Case{"{\"content.baseUrl\":", {}, "s.json"},
          Case{"{\"a\": 1,\n}", {}, "line 2, column 1"}, Case{"{\"a\":{\"b\":1}}", {}, "a"},
          Case{doc, {"nope.key=1"}, "nope.key"}, Case{doc, {"log.enabled=maybe"}, "log.enabled"},
          Case{doc, {"novalue"}, "novalue"}}) {
        // The string is shared by all cases; text left from the one before could satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(engine::Settings::LoadText(c.text, "s.json", c.overrides, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// A number no setting can hold is refused where it is read, naming the key, instead of aborting
// the game or wrapping round (an int setting is one the file writes as a whole number).
TEST(Settings, NumbersOutOfRangeAreRefusedNamingTheKey) {
    const std::string doc = R"({"limit":5,"scale":1.5})";
    struct Case {
        std::string text;
        std::vector<std::string> overrides;
        std::string mentions;
    };
    for (const Case& c :
         {Case{R"({"ok":1,"huge":1e400})", {}, "\"huge\""},
          Case{R"({"ok":1,"huge":-1e400})", {}, "\"huge\""},
          Case{R"({"wide":3000000000})", {}, "\"wide\""}, Case{doc, {"limit=1e30"}, "\"limit\""},
          Case{doc, {"limit=-2147483649"}, "\"limit\""}, Case{doc, {"limit=2.5"}, "\"limit\""},
          Case{doc, {"scale=inf"}, "\"scale\""}, Case{doc, {"scale=nan"}, "\"scale\""},
          // No key to name: the file itself is no object of settings.
          Case{"1e400", {}, "s.json: not a JSON object of settings: number overflow"},
          Case{"[1e400]", {}, "s.json: not a JSON object of settings: number overflow"}}) {
        SCOPED_TRACE(c.text + (c.overrides.empty() ? "" : " --set " + c.overrides[0]));
        std::string error;
        EXPECT_FALSE(engine::Settings::LoadText(c.text, "s.json", c.overrides, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }

    std::string error;
    ASSERT_TRUE(
        engine::Settings::LoadText(doc, "s.json", {"limit=2147483647", "scale=1e30"}, &error))
        << error;
    EXPECT_EQ(engine::Settings::GetInt("limit"), 2147483647);
    EXPECT_EQ(engine::Settings::GetNumber("scale"), 1e30);
    // Read as an int, a fractional setting too large for one ends the game with a message.
    EXPECT_EXIT(engine::Settings::GetInt("scale"), ::testing::ExitedWithCode(2), "\"scale\"");
}

}  // namespace

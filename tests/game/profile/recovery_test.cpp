// A save or progress file the game cannot read is kept aside and logged, and the game goes on
// from a new player or an empty store without ever writing over it.
#include "game/profile/player_data.h"
#include "game/profile/player_data_file.h"
#include "platform/nrbf/stream_reader.h"
#include "platform/nrbf/stream_writer.h"
#include "tests/game/profile/profile_fixture.h"
#include "tests/platform/nrbf/hand_bytes.h"

namespace {

using profile_test::ProfileTest;

// The tests need the coins of 777 because a new player has 300, so a broken file's coins can't
// pass for a fresh start. Lengths of 8, 8 and 20 are the accepted shape; a case that shortens one
// list by one, such as 7, 8, 20, is refused for that list alone.
PlayerData WithArrays(size_t scoreGame, size_t accuracyGame, size_t completedQuests) {
    PlayerData d;
    d.coins = 777;
    d.scoreGame.assign(scoreGame, 1);
    d.accuracyGame.assign(accuracyGame, 0.5);
    d.completedQuests.assign(completedQuests, 1);
    return d;
}

// A well-formed stream with a coins member, so the refusal has to come from what the root is and
// not from broken bytes.
std::string OtherClass() {
    platform::nrbf::Graph g;
    g.rootId = 1;
    g.Add(platform::nrbf::Object::Class(
        1, "Settings", "Lib",
        {{"coins", platform::nrbf::MemberType::Primitive(platform::nrbf::PrimitiveType::Int32),
          platform::nrbf::Value::Int32(777)}}));
    return *platform::nrbf::WriteStream(g);
}

// A PlayerData whose coins are a float, as an edited or foreign file might have them.
std::string CoinsAsSingle() {
    namespace nrbf = platform::nrbf;
    // Starts from the bytes Encode writes for a good record, so the type of coins is the one thing
    // wrong with the result.
    auto g = *nrbf::ReadStream(player_data_file::Encode(WithArrays(8, 8, 20), "Lib"));
    nrbf::Object root = *g.Root();
    // The layout is held through a shared pointer, so the edit goes into a copy and the graph that
    // was read keeps its own.
    auto layout = std::make_shared<nrbf::ClassLayout>(*root.layout);
    for (size_t i = 0; i < layout->memberNames.size(); ++i)
        if (layout->memberNames[i] == "coins") {
            // Type and value sit at the same index in two separate lists and have to change
            // together, or the stream would declare one type and carry another.
            layout->memberTypes[i] = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single);
            root.values[i] = nrbf::Value::Single(777);
        }
    root.layout = layout;
    nrbf::Graph edited;
    edited.rootId = g.rootId;
    edited.Add(std::move(root));
    // The edited root is already in the new graph, so the old one is skipped by its id. The other
    // objects keep their ids, and references to them still hold.
    for (const auto& o : g.objects())
        if (o.id != g.rootId) edited.Add(o);
    return *nrbf::WriteStream(edited);
}

// Each case goes through a whole start: the bad bytes are put where the save belongs, the profile
// is made, and the file must have moved aside unchanged with the cause in the log.
TEST_F(ProfileTest, AnUnreadableSaveFileIsKeptAsideAndTheGameStartsAsANewPlayer) {
    const std::string good = player_data_file::Encode(WithArrays(8, 8, 20), "Lib");
    struct Case {
        const char* kind;
        std::string bytes;
        // A fragment the logged error must contain, so a file refused for some other cause fails
        // its case.
        const char* reason;
    } cases[] = {
        {"empty", "", "empty file"},
        {"not NRBF", "{\"coins\":777}", "not an NRBF stream"},
        {"larger than any save", std::string(SaveManager::kMostFileBytes + 1, '\0'),
         "is larger than 16777216 bytes"},
        {"cut short", good.substr(0, good.size() / 2), "ends"},
        {"another class", OtherClass(), "not a PlayerData"},
        {"a member of another type", CoinsAsSingle(), "coins"},
        {"scoreGame of 7", player_data_file::Encode(WithArrays(7, 8, 20), "Lib"), "scoreGame"},
        {"accuracyGame of 7", player_data_file::Encode(WithArrays(8, 7, 20), "Lib"),
         "accuracyGame"},
        {"completedQuests of 19", player_data_file::Encode(WithArrays(8, 8, 19), "Lib"),
         "completedQuests"},
    };
    const std::string path = SaveManager::PlayerDataPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Frees the aside name. With the previous case's file still there, this one would be kept
        // under a numbered name and the read below would return the older bytes.
        std::filesystem::remove(Aside(path));
        Write(path, c.bytes);
        // Has to be in place before the profile is made, since the errors are logged during that
        // load.
        engine::LogCapture log;
        Player& p = MakeProfile();
        EXPECT_EQ(p.coins, 300);
        EXPECT_TRUE(p.Day_Joined && !p.Day_Joined->empty());
        // The file is moved, not copied: the save path stays free until the next save.
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(Read(Aside(path)), c.bytes);
        EXPECT_TRUE(log.ContainsError(path + " cannot be read")) << log.lines().size();
        EXPECT_TRUE(log.ContainsError(c.reason));
        EXPECT_TRUE(log.ContainsError("kept as " + Aside(path)));

        // The next save starts a new file and leaves the kept one alone.
        p.SavePlayerData();
        EXPECT_EQ(Read(Aside(path)), c.bytes);
        EXPECT_TRUE(SaveManager::LoadPlayerData());
        Quit(p);
    }
}

// 1 MB: a class of a 200 KB name and no members, then 90000 objects reusing it (9 bytes each).
// Copying the name into every object asked for gigabytes; now the reader refuses it within its
// bound, and the file is kept aside as any unreadable one.
std::string ClassReusedByEveryRecord() {
    HandBytes b;
    // The three bytes C0 9A 0C are the length of the name, seven bits each with the lowest first:
    // 64 + 26 * 128 + 12 * 16384 = 200000. They must agree with the raw string after them.
    b.header(1).u8({0x02}).i32(1).u8({0xC0, 0x9A, 0x0C}).raw(std::string(200000, 'N')).i32(0);
    // Ids start at 2 because 1 is the class record. Each record is a tag byte, its own id and the
    // id of the class it reuses, 1 + 4 + 4 bytes.
    for (int id = 2; id <= 90000; ++id) b.u8({0x01}).i32(id).i32(1);
    return b.end().bytes;
}

TEST_F(ProfileTest, ASaveThatAsksForMoreThanItsSizeAllowsIsKeptAsideWithAShortMessage) {
    const std::string path = SaveManager::PlayerDataPath();
    const std::string hostile = ClassReusedByEveryRecord();
    Write(path, hostile);
    engine::LogCapture log;
    Player& p = MakeProfile();
    EXPECT_EQ(p.coins, 300);
    EXPECT_FALSE(Exists(path));
    // Compared as a plain condition so that a failure does not print a megabyte of bytes.
    EXPECT_TRUE(Read(Aside(path)) == hostile);
    ASSERT_TRUE(log.ContainsError("more than 1048576 values in one file"));
    for (const auto& line : log.lines()) {
        if (line.text.find("cannot be read") == std::string::npos) continue;
        // The name alone has 200000 letters, so a message this short can hold only a piece of it.
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 400);
        const size_t name = line.text.find(std::string(64, 'N'));
        ASSERT_NE(name, std::string::npos) << line.text;
        // The search resumes 64 letters after the first match, so it fails on a second mention and
        // also on one unbroken run of 128 letters or more.
        EXPECT_EQ(line.text.find(std::string(64, 'N'), name + 64), std::string::npos)
            << "named once";
    }
    Quit(p);
}

TEST_F(ProfileTest, AnotherUnreadableFileIsKeptUnderANewName) {
    const std::string path = SaveManager::PlayerDataPath();
    Write(path, "first");
    // Making the profile moves the first file aside, which leaves the path free for the second
    // one.
    Quit(MakeProfile());
    Write(path, "second");
    Quit(MakeProfile());
    EXPECT_EQ(Read(Aside(path)), "first");
    EXPECT_EQ(Read(Aside(path) + ".1"), "second");
}

// The progress store follows the same course as the save, but its file is JSON text and the
// replacement is a store without songs.
TEST_F(ProfileTest, AnUnreadableProgressFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* kind;
        std::string text;
        // For a wrong element the reason names the list and the index: a number in favorite at
        // position 0 gives favorite[0].
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"id\":[1,", "not valid JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"lists of unequal length", R"({"id":[1,2],"stars":[3]})", "not all as long as id"},
        {"booleans as numbers", R"({"id":[1],"favorite":[1]})", "favorite[0]"},
    };
    const std::string path = SaveManager::ProgressPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::remove(Aside(path));
        Write(path, c.text);
        engine::LogCapture log;
        ProgressManager& store = MakeStore();
        EXPECT_TRUE(store._progress.id.empty());
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(Read(Aside(path)), c.text);
        EXPECT_TRUE(log.ContainsError(path + " cannot be read"));
        EXPECT_TRUE(log.ContainsError(c.reason));

        // No save is called here: the toggle itself must write the new file, which the load below
        // then reads.
        store.ToggleFavorite(1);
        EXPECT_EQ(Read(Aside(path)), c.text);
        EXPECT_TRUE(SaveManager::LoadProgress());
        Quit(store);
    }
}

}  // namespace

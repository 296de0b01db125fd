// The save file against the published stream format: bytes written here by hand, member by
// member, not by our writer.
#include "game/profile/player_data_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "game/profile/player_data_json.h"
#include "tests/game/profile/profile_fixture.h"
#include "tests/platform/nrbf/hand_bytes.h"

namespace {

using profile_test::ProfileTest;

enum Kind { Bool, Int, Float, Double, Text, IntArray, DoubleArray };

struct MemberSpec {
    const char* name;
    Kind kind;
};

// PlayerData as BinaryFormatter lays it out: the members in declaration order.
const MemberSpec kMembers[] = {
    {"FB", Bool},
    {"VIP", Bool},
    {"playerID", Text},
    {"userName", Text},
    {"profilePic", Text},
    {"adsReady", Bool},
    {"male", Bool},
    {"age", Bool},
    {"net", Bool},
    {"saveSongs", Bool},
    {"adFree", Int},
    {"firstTime", Bool},
    {"lastSelectedLevel", Int},
    {"vibration", Bool},
    {"neon", Bool},
    {"volume", Float},
    {"vibrationLevel", Int},
    {"coins", Int},
    {"gems", Int},
    {"metal", Int},
    {"all", Int},
    {"score", Int},
    {"combo", Int},
    {"bpm", Float},
    {"duration", Float},
    {"accuracy", Double},
    {"backwardAve", Double},
    {"forwardAve", Double},
    {"backwardCount", Int},
    {"started", Int},
    {"ended", Int},
    {"scoreGame", IntArray},
    {"accuracyGame", DoubleArray},
    {"showAdIndex", Int},
    {"gameNum", Int},
    {"gameNumAcuracy", Int},
    {"Next_Reward_Index", Int},
    {"Reward_Claim_Datetime", Text},
    {"healthDueDatetime", Text},
    {"Reward_Gem_Datetime", Text},
    {"Day_Joined", Text},
    {"End_Temp_VIP", Text},
    {"completedQuests", IntArray},
};
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The value of the i-th primitive member in these tests: distinct from its neighbours.
bool BoolAt(int i) { return i % 2 == 1; }
int32_t IntAt(int i) { return i * 10 - 100; }
float FloatAt(int i) { return static_cast<float>(i) + 0.5f; }
double DoubleAt(int i) { return i + 0.25; }

std::vector<int32_t> ScoreGame() { return {1, 2, 3, 4, 5, 6, 7, 8}; }
std::vector<double> AccuracyGame() { return {0.5, 0.25, 0.125, 1, 2, 3, 4, -1}; }
std::vector<int32_t> CompletedQuests() {
    std::vector<int32_t> q(20);
    for (int i = 0; i < 20; ++i) q[i] = i % 3 == 1;
    return q;
}

// Record 5, ClassWithMembersAndTypes: id, name, member names, binary types, primitive types of
// primitives and primitive arrays, then the library's id.
void ClassRecord(HandBytes& b, int32_t id, int32_t libraryId) {
    b.u8({0x05}).i32(id).str("PlayerData").i32(kMemberCount);
    for (const auto& m : kMembers) b.str(m.name);
    for (const auto& m : kMembers)
        b.u8({m.kind == Text ? 1 : m.kind == IntArray || m.kind == DoubleArray ? 7 : 0});
    for (const auto& m : kMembers) {
        switch (m.kind) {
            case Bool:
                b.u8({1});
                break;
            case Int:
            case IntArray:
                b.u8({8});
                break;
            case Float:
                b.u8({11});
                break;
            case Double:
            case DoubleArray:
                b.u8({6});
                break;
            case Text:
                break;
        }
    }
    b.i32(libraryId);
}

void PrimitiveValue(HandBytes& b, int i, Kind kind) {
    if (kind == Bool) b.u8({BoolAt(i)});
    if (kind == Int) b.i32(IntAt(i));
    if (kind == Float) b.f32(FloatAt(i));
    if (kind == Double) b.f64(DoubleAt(i));
}

// Record 15, ArraySinglePrimitive.
void IntArrayRecord(HandBytes& b, int32_t id, const std::vector<int32_t>& v) {
    b.u8({0x0F}).i32(id).i32(static_cast<int32_t>(v.size())).u8({8});
    for (int32_t x : v) b.i32(x);
}
void DoubleArrayRecord(HandBytes& b, int32_t id, const std::vector<double>& v) {
    b.u8({0x0F}).i32(id).i32(static_cast<int32_t>(v.size())).u8({6});
    for (double x : v) b.f64(x);
}

// Fills the primitives of a record with the values above, in member order.
void FillPrimitives(PlayerData& d) {
    int i = 0;
    d.VisitFields([&](const char*, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>)
            field = BoolAt(i);
        else if constexpr (std::is_same_v<T, int32_t>)
            field = IntAt(i);
        else if constexpr (std::is_same_v<T, float>)
            field = FloatAt(i);
        else if constexpr (std::is_same_v<T, double>)
            field = DoubleAt(i);
        ++i;
    });
}

void ExpectPrimitives(const PlayerData& d) {
    int i = 0;
    d.VisitFields([&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            EXPECT_EQ(field, BoolAt(i)) << name;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            EXPECT_EQ(field, IntAt(i)) << name;
        } else if constexpr (std::is_same_v<T, float>) {
            EXPECT_EQ(field, FloatAt(i)) << name;
        } else if constexpr (std::is_same_v<T, double>) {
            EXPECT_EQ(field, DoubleAt(i)) << name;
        }
        ++i;
    });
}

// What BinaryFormatter writes for a record: a header naming object 1, the library (id 2) before
// the class that needs it, the class and its values: texts in place as they come (equal texts of
// different fields each their own, an empty text a string record like any other), nulls, arrays
// as references; then the arrays in the order they were referred to.
std::string FormatterBytes(const PlayerData& d, const std::string& library) {
    HandBytes b;
    b.header(1).u8({0x0C}).i32(2).str(library);
    ClassRecord(b, 1, 2);
    int32_t nextId = 3;
    std::vector<std::function<void()>> arrays;
    d.VisitFields([&](const char*, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (field)
                b.u8({0x06}).i32(nextId++).str(*field);
            else
                b.u8({0x0A});
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>> ||
                             std::is_same_v<T, std::vector<double>>) {
            const int32_t id = nextId++;
            b.u8({0x09}).i32(id);
            arrays.push_back([&b, id, &field] {
                if constexpr (std::is_same_v<T, std::vector<int32_t>>)
                    IntArrayRecord(b, id, field);
                else
                    DoubleArrayRecord(b, id, field);
            });
        } else if constexpr (std::is_same_v<T, bool>) {
            b.u8({field});
        } else if constexpr (std::is_same_v<T, int32_t>) {
            b.i32(field);
        } else if constexpr (std::is_same_v<T, float>) {
            b.f32(field);
        } else {
            b.f64(field);
        }
    });
    for (auto& array : arrays) array();
    return b.end().bytes;
}

const std::string kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TEST(PlayerDataFileTest, WritesTheRecordAsBinaryFormatterDoes) {
    PlayerData d;
    FillPrimitives(d);
    d.userName = "Omar";
    d.profilePic = "";  // not a null
    d.healthDueDatetime = "12/23/2026 18:00:00";
    d.Reward_Gem_Datetime = "01/22/2027 18:00:00";
    d.Day_Joined = "12/23/2026 18:00:00";
    d.End_Temp_VIP = "12/23/2026 18:00:00";
    d.scoreGame = ScoreGame();
    d.accuracyGame = AccuracyGame();
    d.completedQuests = CompletedQuests();

    const std::string expected = FormatterBytes(d, kLibrary);
    const std::string written = player_data_file::Encode(d, kLibrary);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
}

// A save written elsewhere with an empty playerID, a null profilePic and an empty claim moment:
// the game loads it, shows each as it is, and saves it again without changing a byte.
TEST_F(ProfileTest, AnEmptyTextAndANullSurviveALoadAndASaveByteForByte) {
    PlayerData d;
    FillPrimitives(d);
    d.adsReady = false;  // what the game writes for the run-time fields
    d.showAdIndex = 0;
    d.VIP = false;  // its end below has passed: a gold status would be over at the load
    d.playerID = "";
    d.userName = "Omar";
    d.Reward_Claim_Datetime = "";
    d.Day_Joined = d.End_Temp_VIP = d.healthDueDatetime = "12/23/2026 18:00:00";
    d.Reward_Gem_Datetime = "01/22/2027 18:00:00";
    d.scoreGame = ScoreGame();
    d.accuracyGame = AccuracyGame();
    d.completedQuests = CompletedQuests();
    const std::string file = FormatterBytes(d, kLibrary);
    Write(SaveManager::PlayerDataPath(), file);

    Player& p = MakeProfile();
    EXPECT_EQ(p.playerID, "");
    EXPECT_EQ(p.profilePic, std::nullopt);
    EXPECT_EQ(p.Reward_Claim_Datetime, "");
    const std::string json = PlayerDataToJson(PlayerData(p), -1);
    EXPECT_NE(json.find(R"("playerID":"","userName":"Omar","profilePic":null)"), std::string::npos)
        << json;
    ASSERT_TRUE(p.SavePlayerData());
    EXPECT_TRUE(Read(SaveManager::PlayerDataPath()) == file) << "the file is as it was";
}

TEST(PlayerDataFileTest, ReadsADotNetFileWithASharedStringAndSparseIds) {
    // Another library name; ids with gaps; one date-time string shared by three fields, written
    // once in the first of them and referred to from the others; the arrays after the root in an
    // order of the writer's choosing.
    const std::string shared = "11/05/2025 07:30:00";
    HandBytes b;
    b.header(1).u8({0x0C}).i32(3).str(
        "Zarvello, Version=2.4.0.0, Culture=neutral, PublicKeyToken=null");
    ClassRecord(b, 1, 3);
    for (int i = 0; i < kMemberCount; ++i) {
        const std::string name = kMembers[i].name;
        if (name == "userName")
            b.u8({0x06}).i32(9).str("Laila");
        else if (name == "playerID")
            b.u8({0x06}).i32(7).str("");
        else if (name == "healthDueDatetime")
            b.u8({0x06}).i32(13).str(shared);
        else if (name == "Day_Joined" || name == "End_Temp_VIP")
            b.u8({0x09}).i32(13);
        else if (name == "scoreGame")
            b.u8({0x09}).i32(20);
        else if (name == "accuracyGame")
            b.u8({0x09}).i32(22);
        else if (name == "completedQuests")
            b.u8({0x09}).i32(27);
        else if (kMembers[i].kind == Text)
            b.u8({0x0A});
        else
            PrimitiveValue(b, i, kMembers[i].kind);
    }
    IntArrayRecord(b, 27, CompletedQuests());
    IntArrayRecord(b, 20, ScoreGame());
    DoubleArrayRecord(b, 22, AccuracyGame());
    b.end();

    std::string error;
    const auto d = player_data_file::Decode(b.bytes, &error);
    ASSERT_TRUE(d) << error;
    ExpectPrimitives(*d);
    EXPECT_EQ(d->userName, "Laila");
    EXPECT_EQ(d->playerID, "") << "an empty text stays an empty text";
    EXPECT_EQ(d->profilePic, std::nullopt) << "and a null stays null";
    EXPECT_EQ(d->Reward_Claim_Datetime, std::nullopt);
    EXPECT_EQ(d->healthDueDatetime, shared);
    EXPECT_EQ(d->Day_Joined, shared);
    EXPECT_EQ(d->End_Temp_VIP, shared);
    EXPECT_EQ(d->scoreGame, ScoreGame());
    EXPECT_EQ(d->accuracyGame, AccuracyGame());
    EXPECT_EQ(d->completedQuests, CompletedQuests());
}

TEST(PlayerDataFileTest, SaysWhyARecordIsRefused) {
    PlayerData d;
    d.scoreGame.assign(8, 0);
    d.accuracyGame.assign(8, 0);
    d.completedQuests.assign(19, 0);
    std::string error;
    EXPECT_FALSE(player_data_file::Decode(player_data_file::Encode(d, "Lib"), &error));
    EXPECT_EQ(error, "member completedQuests has 19 entries, fewer than 20");

    d.completedQuests.assign(25, 1);  // longer is fine: the profile takes the first 20
    EXPECT_TRUE(player_data_file::Decode(player_data_file::Encode(d, "Lib"), &error)) << error;

    HandBytes other;
    other.header(1).u8({0x0C}).i32(2).str("Lib");
    other.u8({0x05}).i32(1).str("ScoreData").i32(1).str("coins").u8({0}).u8({8}).i32(2).i32(5);
    other.end();
    EXPECT_FALSE(player_data_file::Decode(other.bytes, &error));
    EXPECT_EQ(error, "the stream holds a \"ScoreData\", not a PlayerData");
}

}  // namespace

/*
 * Checks the store of per-song progress and the JSON file behind it. Progress keeps six parallel
 * lists in which one index describes one song; Entries turns them into rows, so that a test can
 * compare songs rather than lists. The store tests call a ProgressManager and then look both at
 * its memory and at the file, since its writers save at once. The last test feeds text straight to
 * the decoder to pin down what it accepts and the wording of its errors.
 */
#include <functional>

#include "game/profile/progress_file.h"
#include "tests/game/profile/profile_fixture.h"

namespace {

using profile_test::ProfileTest;

// One song's row across the six lists. The members follow the order of the lists, which the brace
// initialisers in the tests rely on. In these tests downloaded becomes 1 with a song result, 2
// with RecordDownloaded and 0 when cleared.
struct Entry {
    int32_t id, stars;
    bool favorite, gemPurchased, coinPurchased;
    int32_t downloaded;
    // Comparing two vectors of entries needs this operator.
    bool operator==(const Entry&) const = default;
};

// Lets GoogleTest print a failed comparison readably. Flags come out as 0 or 1, so a new result of
// two stars for song 4 reads (4, 2, 0, 0, 0, 1).
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "(" << e.id << ", " << e.stars << ", " << e.favorite << ", " << e.gemPurchased
              << ", " << e.coinPurchased << ", " << e.downloaded << ")";
}

// The length of id drives the loop, so the other five lists must be at least as long. The decoder
// refuses a file whose lists differ in length.
std::vector<Entry> Entries(const Progress& p) {
    std::vector<Entry> out;
    for (size_t k = 0; k < p.id.size(); ++k)
        out.push_back({p.id[k], p.stars[k], p.favorite[k], p.gemPurchased[k], p.coinPurchased[k],
                       p.downloaded[k]});
    return out;
}

class ProgressTest : public ProfileTest {
  protected:
    // What the file holds now.
    std::vector<Entry> Stored() {
        const auto p = SaveManager::LoadProgress();
        // A file that can't be loaded gives the same empty result as one with empty lists, so
        // tests that care about the file's presence use Exists or Read.
        return p ? Entries(*p) : std::vector<Entry>{};
    }
};

TEST_F(ProgressTest, TheFileHoldsSixListsInOrderWrittenCompactly) {
    ProgressManager& store = MakeStore();
    store.RecordStars(3, 2);
    store.ToggleFavorite(1);
    store.RecordDownloaded(12);
    // The whole text is compared, so key order and the absence of spaces count as well. Songs
    // stand in the order they were first touched, 3, 1, 12, and downloaded reads 1, 0, 2 for a
    // result, a favourite and a download.
    EXPECT_EQ(Read(SaveManager::ProgressPath()),
              R"({"id":[3,1,12],"stars":[2,0,0],"favorite":[false,true,false],)"
              R"("gemPurchased":[false,false,false],"coinPurchased":[false,false,false],)"
              R"("downloaded":[1,0,2]})");

    // With no songs left, the six keys are still written, each with an empty list.
    store._progress = Progress{};
    store.SaveProgress();
    EXPECT_EQ(
        Read(SaveManager::ProgressPath()),
        R"({"id":[],"stars":[],"favorite":[],"gemPurchased":[],"coinPurchased":[],"downloaded":[]})");
}

TEST_F(ProgressTest, FirstLaunchHasNoFileAndEveryWriterAppendsItsEntryAndSaves) {
    struct Case {
        const char* event;
        // Member function pointers fit this signature because std::function passes the store as
        // the object to call them on. RecordStars also needs a star count, hence the lambda in its
        // row.
        std::function<void(ProgressManager&, int32_t)> write;
        Entry appended;  // for song 4
    } cases[] = {
        {"unlock with coins", &ProgressManager::RecordCoinPurchase, {4, 0, false, false, true, 0}},
        {"unlock with a gem", &ProgressManager::RecordGemPurchase, {4, 0, false, true, false, 0}},
        {"favourite", &ProgressManager::ToggleFavorite, {4, 0, true, false, false, 0}},
        {"song result",
         [](ProgressManager& s, int32_t id) { s.RecordStars(id, 2); },
         {4, 2, false, false, false, 1}},
        {"download", &ProgressManager::RecordDownloaded, {4, 0, false, false, false, 2}},
    };
    ProgressManager& store = MakeStore();
    // Waking the store must not create the file. These checks come before the loop, since its
    // first case already saves.
    EXPECT_FALSE(Exists(SaveManager::ProgressPath()));
    EXPECT_FALSE(store.Has(4));
    EXPECT_EQ(store.GetStars(4), 0);
    for (const Case& c : cases) {
        // Puts the store back to a single entry for song 9, so that song 4 is absent in each case
        // and has to be appended after it. The next save overwrites what the previous case left in
        // the file.
        store._progress = Progress{{9}, {3}, {false}, {false}, {false}, {0}};  // another song
        c.write(store, 4);
        const std::vector<Entry> expected = {{9, 3, false, false, false, 0}, c.appended};
        EXPECT_EQ(Entries(store._progress), expected) << c.event;
        EXPECT_EQ(Stored(), expected) << c.event << ": saved at once";
    }
}

TEST_F(ProgressTest, WritersChangeAPresentEntryInPlace) {
    ProgressManager& store = MakeStore();
    store.RecordStars(4, 2);  // (4, 2, f, f, f, 1)
    store.RecordStars(4, 1);  // a lower result keeps the stars
    EXPECT_EQ(store.GetStars(4), 2);
    store.RecordStars(4, 3);
    store.RecordCoinPurchase(4);
    store.RecordGemPurchase(4);
    store.ToggleFavorite(4);
    EXPECT_TRUE(store.IsFavorite(4));
    store.ToggleFavorite(4);  // flips back, the entry stays
    // Five calls after the first have left one entry: the best result of 3 stars, both purchases,
    // and a favourite switched on and off again. Downloaded is still 1 from the results.
    EXPECT_EQ(Stored(), (std::vector<Entry>{{4, 3, false, true, true, 1}}));
    store.RecordDownloaded(4);
    EXPECT_EQ(store.GetDownloaded(4), 2);

    store.ToggleFavorite(6);  // (6, 0, t, f, f, 0)
    store.RecordStars(8, 1);  // (8, 1, f, f, f, 1)
    // Downloaded was 2, 0 and 1 for the three songs and becomes 0 for each; stars, favourites and
    // purchases stay.
    store.ClearDownloaded();
    EXPECT_EQ(Stored(), (std::vector<Entry>{{4, 3, false, true, true, 0},
                                            {6, 0, true, false, false, 0},
                                            {8, 1, false, false, false, 0}}));

    // Stars of 3, 0 and 1 drop to 0, but the entries remain, because they also carry the
    // favourites and purchases that a reset must keep.
    store.RestoreProgress();
    EXPECT_EQ(Stored(), (std::vector<Entry>{{4, 0, false, true, true, 0},
                                            {6, 0, true, false, false, 0},
                                            {8, 0, false, false, false, 0}}));
    EXPECT_EQ(Entries(store._progress), Stored());
}

TEST_F(ProgressTest, AStoreReadsTheFileWhenItWakesAndASecondOneReloadsIntoTheFirst) {
    // The file has to be there before the store is made, because the store reads it on waking.
    Write(SaveManager::ProgressPath(),
          R"({"id":[2,5],"stars":[3,1],"favorite":[true,false],"gemPurchased":[false,true],)"
          R"("coinPurchased":[false,false],"downloaded":[2,1]})");
    ProgressManager& first = MakeStore();
    EXPECT_EQ(ProgressManager::instance.get(), &first);
    EXPECT_EQ(Entries(first._progress),
              (std::vector<Entry>{{2, 3, true, false, false, 2}, {5, 1, false, true, false, 1}}));
    EXPECT_TRUE(first.IsFavorite(2));
    EXPECT_TRUE(first.IsGemPurchased(5));
    EXPECT_FALSE(first.IsCoinPurchased(5));

    first._progress.id[0] = 7;  // not saved: the file is what a store wakes to
    ProgressManager& second = MakeStore();
    engine::Ref<ProgressManager> secondRef(second);
    // The second store loaded the file into the registered one and stayed empty itself. This must
    // be read before the step that destroys it.
    EXPECT_TRUE(second._progress.id.empty());
    hw.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ProgressManager::instance.get(), &first);
    // The unsaved 7 has gone back to the 2 in the file.
    EXPECT_EQ(first._progress.id, (std::vector<int32_t>{2, 5}));
}

TEST(ProgressFileTest, ReadsMissingListsAsEmptyAndRefusesWhatIsNotThisShape) {
    std::string error;
    // Six missing lists count as six empty ones, so their lengths agree and the object is
    // accepted.
    const auto empty = progress_file::Decode("{}", &error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->id.empty());

    // Several rows give only some of the lists and still expect an element error, so elements are
    // checked before lengths. The out-of-range ids lie outside 32 bits: 4294967297 would wrap
    // round to 1 if it were cut down, and -2147483649 is one below the minimum.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"id":[1],"stars":[]})", "its lists are not all as long as id (1 entries)"},
        {R"({"id":[1],"stars":[0],"favorite":[1]})", "favorite[0]: expected true or false"},
        {R"({"id":["1"]})", "id[0]: expected an integer"},
        {R"({"id":[4294967297]})", "id[0]: out of range"},
        {R"({"id":{}})", "id: expected an array"},
        {R"({"id":3})", "id: expected an array"},
        {R"({"id":[1,2,"3"]})", "id[2]: expected an integer"},
        {R"({"id":[1,[2],3]})", "id[1]: expected an integer"},
        {R"({"id":[1.5]})", "id[0]: expected an integer"},
        {R"({"id":[-2147483649]})", "id[0]: out of range"},
        {R"({"id":[1],"stars":[0],"favorite":[true,{}]})", "favorite[1]: expected true or false"},
        // Of two bad lists, the first in the file's field order is named.
        {R"({"downloaded":[true],"id":["x"]})", "id[0]: expected an integer"},
        {R"({"id":[1,2)", "not valid JSON"},
        {R"({"id":[1]} x)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(progress_file::Decode(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    // Keys it does not know are passed over, whatever they hold (a list's name among them); a
    // list given twice is read from its last occurrence.
    const auto read = progress_file::Decode(
        R"({"x":{"id":[9,9]},"id":["bad"],"y":[[1],{"a":true}],"id":[4,-7],"stars":[3,2],)"
        R"("favorite":[true,false],"gemPurchased":[false,true],"coinPurchased":[true,true],)"
        R"("downloaded":[2,0]})",
        &error);
    ASSERT_TRUE(read) << error;
    // The nested id list is ignored, and the earlier "bad" list causes no error because the later
    // one replaces it. A negative id such as -7 is accepted as it stands.
    EXPECT_EQ(read->id, (std::vector<int32_t>{4, -7}));
    EXPECT_EQ(read->stars, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(read->favorite, (std::vector<bool>{true, false}));
    EXPECT_EQ(read->gemPurchased, (std::vector<bool>{false, true}));
    EXPECT_EQ(read->downloaded, (std::vector<int32_t>{2, 0}));
}

}  // namespace

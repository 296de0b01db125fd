// The song search: titles found however players type them.
#include "game/catalogue/song_search.h"

#include <gtest/gtest.h>

namespace {

// The order of the Add calls gives the songs their ids, 0 to 10, and the expectations below are
// lists of these ids. A new song belongs at the end, or the numbers after it shift. Songs 0 and 2
// share an artist, so that a search by artist can find more than one.
SongSearch Catalogue() {
    SongSearch search;
    search.Add({"فرح شعبي", "farah", {"شكري أبو الليل", "حمادة الطبال"}, {"shokry", "hamada"}});
    search.Add({"يا حلاوة الدنيا", "donya", {"نور الصباح"}, {"nour"}});
    search.Add({"موج إسكندرية", "eskendereya", {"شكري أبو الليل"}, {"shokry"}});
    search.Add({"أُمّ الدُّنيا", "omm", {"آمال"}, {"amal"}});
    search.Add({"مصطفى يا مصطفى", "mos", {"فؤاد"}, {"fouad"}});
    search.Add({"سائق الـتـاكـسـي", "taxi", {}, {}});
    search.Add({"٣ ليالي", "talat", {}, {}});
    search.Add({"حدوتة 7", "hadouta", {}, {}});
    search.Add({"ٱلحب كده", "elhob", {}, {}});
    // The slug has nothing in common with the title, so a Latin query such as "khayen" can find
    // this song only through the spelling of its Arabic title. The same holds for "wedding" and
    // "henna" below.
    search.Add({"خاين العشرة", "traitor", {}, {}});
    search.Add({"ليلة الحنة", "wedding", {}, {}});
    return search;
}

// Turns the flags of Match, one for each song in the order added, into the ids of the songs found.
// They come out ascending, so expected lists must be written in ascending order.
std::vector<int> Found(const SongSearch& search, const std::string& query) {
    std::vector<int> ids;
    const std::vector<bool> found = search.Match(query);
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i]) ids.push_back(static_cast<int>(i));
    return ids;
}

TEST(SongSearchTest, FindsTitlesHoweverPlayersTypeThem) {
    const SongSearch search = Catalogue();
    // Has to list every song of Catalogue(), so it grows when a song is added there.
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        const char* what;
        std::string query;
        std::vector<int> found;
    };
    // A query with nothing left after normalising, such as a lone diacritic, restricts nothing and
    // finds all songs. With several words a song must match each of them: "shokry" finds 0 and 2,
    // while "farah shokry" leaves only 0. "farah nour" finds none, as the two words belong to
    // different songs.
    const Case cases[] = {
        {"empty field", "", all},
        {"only spaces", "   ", all},
        {"only a diacritic", "\u064E", all},
        {"hamza below typed as a bare alef", "اسكندرية", {2}},
        {"madda typed as a bare alef", "امال", {3}},
        {"wasla typed as a bare alef", "الحب", {8}},
        {"hamza above typed where the title has none", "ألحب", {8}},
        {"taa marbuta typed as haa", "اسكندريه", {2}},
        {"haa for taa marbuta, title with diacritics", "حلاوه", {1}},
        {"alef maqsura typed as yaa", "مصطفي", {4}},
        {"alef maqsura as written", "مصطفى", {4}},
        {"hamza on waw typed as waw", "فواد", {4}},
        {"hamza on yaa typed as yaa", "سايق", {5}},
        {"hamza on yaa as written", "سائق", {5}},
        {"diacritics in the query", "أُمّ", {3}},
        {"diacritics in a title", "الدنيا", {1, 3}},
        {"tatweel in a title", "تاكسي", {5}},
        {"tatweel in the query", "تــاكسي", {5}},
        {"Latin digit for an Arabic-Indic one", "3", {6}},
        {"Arabic-Indic digit for a Latin one", "٧", {7}},
        {"slug", "farah", {0}},
        {"slug in capitals", "FARAH", {0}},
        {"part of a slug, as it is being typed", "esken", {2}},
        {"common spelling", "halawa", {1}},
        {"chat-alphabet spelling", "ya 7alawa", {1}},
        {"common spelling with other vowels", "iskandariya", {2}},
        {"common spelling of a name", "mustafa", {4}},
        {"sh and a left-out ain", "shaabi", {0}},
        {"the article written apart", "halawet el donya", {1}},
        {"3 for ain after the article", "el 3ashra", {9}},
        {"kh is not h", "henna", {10}},
        {"kh", "khayen", {9}},
        {"a title in three words", "leilet el henna", {10}},
        {"3 for ain", "sha3by", {0}},
        {"artist slug", "shokry", {0, 2}},
        {"artist name, maqsura for yaa", "شكرى", {0, 2}},
        {"artist name spelled in Latin", "hamada", {0}},
        {"title and artist together", "farah shokry", {0}},
        {"every word must be found", "farah nour", {}},
        {"no match, Latin", "xyz", {}},
        {"no match, Arabic", "بحر", {}},
        {"no match, spelling of another word", "alexandria", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Found(search, c.query), c.found) << c.what << ": \"" << c.query << "\"";
    }
}

// A title of more than 64 sounds is spelled out the long way; it finds the same.
TEST(SongSearchTest, FindsTheSpellingOfAWordInAVeryLongTitle) {
    SongSearch search;
    std::string title;
    // The phrase has 12 letters, so twelve rounds put 144 letters in front of the words searched
    // for. "halawa" and "ya" can be found only if the spelling reaches the end of the title, while
    // "nil" occurs in both songs.
    for (int i = 0; i < 12; ++i) title += "سهرة على النيل ";
    search.Add({title + "يا حلاوة الدنيا", "long", {}, {}});
    search.Add({"سهرة على النيل", "short", {}, {}});
    EXPECT_EQ(Found(search, "halawa"), (std::vector<int>{0}));
    EXPECT_EQ(Found(search, "ya"), (std::vector<int>{0}));
    EXPECT_EQ(Found(search, "nil"), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Found(search, "mog").empty());
}

TEST(SongSearchTest, NormalisingKeepsWordsAndDropsWhatIsNotText) {
    struct Case {
        std::string text, normalised;
    };
    // In the truncated case two Arabic letters take two bytes each and the lone lead byte makes
    // five, hence the length 5. In the last case the literal is split because a hex escape takes
    // in all hex digits that follow, and the "fa" of "farah" would be read as part of it.
    const Case cases[] = {
        {"  أَهْلاً   وسهلاً! ", "اهلا وسهلا"},
        {"Zarvello ٢٠٢٦", "zarvello 2026"},
        {"ـــ", ""},
        {std::string("حب\xC3", 5), "حب"},  // a truncated sequence is dropped
        {std::string("\xFF\xFE"
                     "farah"),
         "farah"},  // so are bytes that begin none
    };
    for (const Case& c : cases) EXPECT_EQ(search_text::Normalise(c.text), c.normalised) << c.text;
}

}  // namespace

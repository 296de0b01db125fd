/*
 * Checks the rules behind quests and weekly secret words: which week it is, which word belongs to
 * it, how numbers and times read, what figure a quest measures and when its window is open. Most
 * tests run a table of inputs and expected results through functions that take the moment or the
 * database as arguments, so they need no world. Statistics and windows use the fixture's player
 * and clock instead. The last test applies the same conditions to the game's own quest table,
 * where an unreadable date or an empty window would keep a quest from opening.
 */
#include "game/progression/quest_rules.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/progression/game_quests.h"
#include "game/progression/quests_database.h"
#include "game/progression/stats_controller.h"
#include "progression_fixture.h"

namespace {

using namespace std::chrono_literals;
using QuestsSystem::ScoreType;

// Reads month/day/year text. An unreadable one fails the test by name but returns a default
// moment, so the remaining cases still run.
LocalTime::Moment At(const char* text) {
    const auto moment = LocalTime::Parse(text);
    EXPECT_TRUE(moment) << text;
    return moment.value_or(LocalTime::Moment{});
}

// The week is the time since the start divided by seven days, rounded to the nearest whole with
// halves going to even. 12/03 at noon is 3.5 days or 0.5 weeks, giving 0; 12/10 at noon is 1.5,
// giving 2; 11/26 is four days early, about -0.57, giving -1.
TEST(QuestRulesTest, TheWordChangesHalfWayThroughEachWeekAHalfGoingToTheEvenWeek) {
    const LocalTime::Moment monday = At("11/30/2026 00:00:00");
    const struct {
        const char* now;
        int week;
    } cases[] = {
        {"11/30/2026 00:00:00", 0},  {"12/03/2026 11:59:00", 0},
        {"12/03/2026 12:00:00", 0},  // exactly half a week: to the even neighbour
        {"12/03/2026 12:01:00", 1},  {"12/10/2026 12:00:00", 2},  // 1.5 weeks, even again
        {"12/17/2026 12:00:00", 2},                               // 2.5 weeks, even
        {"11/26/2026 00:00:00", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quest_rules::WeekIndex(monday, At(c.now)), c.week) << c.now;
}

// The word is picked by the remainder of the week by the number of words: with ten words, week 23
// gives word3. A negative week has to be caught first, as its remainder in C++ is negative too.
TEST(QuestRulesTest, SecretWordsCycleFromTheFirstAndNoneBeforeTheStart) {
    QuestsDatabase db;
    for (int k = 0; k < 10; ++k) db.secretWords.push_back({"word" + std::to_string(k)});
    const struct {
        int week;
        std::optional<std::string> word;
    } cases[] = {{0, "word0"},  {9, "word9"},  {10, "word0"},
                 {15, "word5"}, {23, "word3"}, {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(quest_rules::WordOfWeek(db, c.week), c.word) << c.week;
    // An empty list has to be caught before the remainder is taken, which would otherwise divide
    // by zero.
    EXPECT_EQ(quest_rules::WordOfWeek(QuestsDatabase{}, 0), std::nullopt);
}

// Small numbers print in full, larger ones as rounded thousands or millions: 12400 gives 12 and
// 2600000 gives 3. Millions are the largest unit, so 1500000000 reads as 1,500 of them. The two
// formatters differ only in the space after the point.
TEST(QuestRulesTest, NumbersReadAsTheCardsAndTheStatisticsShowThem) {
    const struct {
        float value;
        const char* quest;
        const char* stats;
    } cases[] = {
        {0, "0", "0"},
        {999.5f, "1,000", "1,000"},  // a half to the even neighbour
        {9999, "9,999", "9,999"},
        {12400, "12 .أ", "12 . أ"},
        {2600000, "3 .م", "3 . م"},
        {1500000000, "1,500 .م", "1,500 . م"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quest_rules::FormatNumber(c.value), c.quest) << c.value;
        EXPECT_EQ(StatsController::FormatNumber(c.value), c.stats) << c.value;
    }
    EXPECT_EQ(quest_rules::ValueText(ScoreType::Accuracy, 95.4f), "95 %");
    EXPECT_EQ(quest_rules::ValueText(ScoreType::TotalHits, 250), "250");
}

TEST(QuestRulesTest, RemainingTimeTexts) {
    EXPECT_EQ(quest_rules::RemainingDaysText(10, 7.5), "الأيام المتبقية : 2");  // 2.5 to even
    EXPECT_EQ(quest_rules::RemainingDaysText(10, 6.4), "الأيام المتبقية : 4");
    // The days left are not held at zero: 10 - 10.7 is -0.7, which rounds to -1.
    EXPECT_EQ(quest_rules::RemainingDaysText(10, 10.7), "الأيام المتبقية : -1");
    // Whole days come first, then the clock. Three and ten take the plural, twenty the singular,
    // two its own dual word, and no days leaves the clock alone. Fractions of a second are
    // dropped, and a span already past reads as zero.
    const struct {
        std::chrono::nanoseconds span;
        const char* text;
    } spans[] = {
        {3 * 24h + 4h + 5min + 6s, "3 أيام و 04:05:06"},
        {20 * 24h + 22h + 19min + 22s, "20 يوم و 22:19:22"},
        {10 * 24h, "10 أيام و 00:00:00"},
        {2 * 24h + 1h, "يومين و 01:00:00"},
        {5h + 7s, "05:00:07"},
        {1s + 250ms, "00:00:01"},
        {-(2 * 24h + 1h), "00:00:00"},
    };
    for (const auto& s : spans) EXPECT_EQ(quest_rules::SpanText(s.span), s.text);
    EXPECT_EQ(quest_rules::EndDateText(24h), "تاريخ الانتهاء : يوم و 00:00:00");
}

class StatisticTest : public progression_test::ProgressionTest {};

// The stored accuracy of 0.05 reads as 100 * (1 - 0.05) = 95. King takes 121 minutes times the hit
// share 250 / 1000, over 100, then times 0.05 / 20, about 0.00076.
TEST_F(StatisticTest, EachScoreTypeReadsItsFigureOfTheProfile) {
    player->all = 1000;
    player->score = 250;
    player->accuracy = 0.05;
    player->duration = 7260;
    player->combo = 44;
    player->bpm = 118.5f;
    player->ended = 7;
    const struct {
        ScoreType type;
        float value;
    } cases[] = {
        {ScoreType::King, 7260.0f / 60 * 0.25f / 100 * 0.05f / 20},
        {ScoreType::TotalHits, 250},
        {ScoreType::Accuracy, 95},
        {ScoreType::PlayTime, 7260},
        {ScoreType::ComboLevel, 44},
        {ScoreType::BPM, 118.5f},
        {ScoreType::FullPlays, 7},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(quest_rules::Statistic(c.type, *player).value(), c.value)
            << static_cast<int>(c.type);
    // A type outside the table gives no figure at all, which a caller can tell from a figure of
    // zero.
    EXPECT_EQ(quest_rules::Statistic(static_cast<ScoreType>(7), *player), std::nullopt);

    // Before the first note nothing is perfect yet: no accuracy, no king, no division by zero.
    player->all = 0;
    player->score = 0;
    player->accuracy = 0;
    // A stored accuracy of 0 would otherwise read as a perfect 100, so having no notes must be
    // tested before the formula.
    EXPECT_EQ(quest_rules::Statistic(ScoreType::Accuracy, *player), 0.0f);
    EXPECT_EQ(quest_rules::Statistic(ScoreType::King, *player), 0.0f);
}

// A PlayerDate window is measured in elapsed days and includes its start but not its end: with 3
// and 10, 3.0 is open and 10.0 is shut. A RealDate window compares the given moment with its two
// dates.
TEST_F(StatisticTest, WindowsOfBothKindsAndUnreadableMomentsKeepThemShut) {
    QuestsSystem::Quest days;
    days.questDateType = QuestsSystem::QuestDateType::PlayerDate;
    days.startOnDay = 3;
    days.endOnDay = 10;
    const LocalTime::Moment now = LocalTime::Now();
    for (const auto& [elapsed, open] :
         {std::pair{2.9, false}, {3.0, true}, {9.99, true}, {10.0, false}})
        EXPECT_EQ(quest_rules::WindowOpen(days, now, elapsed), open) << elapsed;
    EXPECT_TRUE(quest_rules::WindowClosed(days, now, 10.0));
    EXPECT_FALSE(quest_rules::WindowClosed(days, now, 9.0));

    QuestsSystem::Quest calendar;
    calendar.questDateType = QuestsSystem::QuestDateType::RealDate;
    calendar.startDate = Moment(-1h);
    calendar.endDate = Moment(1h);
    EXPECT_TRUE(quest_rules::WindowOpen(calendar, now, 0));
    EXPECT_FALSE(quest_rules::WindowOpen(calendar, now + 2h, 0));
    EXPECT_TRUE(quest_rules::WindowClosed(calendar, now + 2h, 0));
    // Month 31 and hour 99 do not parse. The quest then counts as neither open nor closed, and the
    // log names the field at fault.
    calendar.endDate = "31/31/2026 99:00:00";
    EXPECT_FALSE(quest_rules::WindowOpen(calendar, now, 0));
    EXPECT_FALSE(quest_rules::WindowClosed(calendar, now, 0));
    EXPECT_TRUE(hw.log().ContainsError("endDate is not a readable date-time"));
}

TEST(GameQuestsTest, OurTableFitsTheProfileAndEveryMomentReads) {
    const auto db = GameQuestsDatabase();
    EXPECT_EQ(db->secretWordsCount(), 52);  // a year of weeks
    // Stops here if there are more quests than the profile has entries to record them in.
    ASSERT_LE(db->questsCount(), 20);       // one completedQuests entry each
    EXPECT_TRUE(LocalTime::Parse(db->machineStartDateTaime));
    for (const auto& q : db->quests) {
        SCOPED_TRACE(q.Name);
        EXPECT_FALSE(q.Name.empty());
        if (q.questDateType == QuestsSystem::QuestDateType::RealDate) {
            EXPECT_TRUE(LocalTime::Parse(q.startDate));
            EXPECT_TRUE(LocalTime::Parse(q.endDate));
        } else {
            // With the end day excluded, equal days would make a window that never opens.
            EXPECT_LT(q.startOnDay, q.endOnDay);
        }
    }
}

}  // namespace

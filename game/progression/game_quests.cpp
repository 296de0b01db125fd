/*
 * Builds the quest table in code and hands out one shared, read-only instance. The small builders
 * return a Quest by value, so they nest: Keep starts from Reach, and Calendar takes a finished
 * quest and swaps its day window for dates. GameQuestsDatabase runs them inside a static
 * initialiser on its first call. The profile's completedQuests refers to quests by their position
 * in the table, so inserting or reordering entries would hand a player's finished marks to other
 * quests.
 */
#include "game/progression/game_quests.h"

#include <initializer_list>
#include <string>

namespace {

using namespace QuestsSystem;

// The base for quests measured by a statistic, open for a span of the player's own days. The
// target is in the unit quest_rules::Statistic returns: percent for Accuracy, seconds for
// PlayTime, so an hour of play is 3600. Days 0 to 30 mean open from the joining moment until 30
// full days have passed.
Quest Reach(const char* name, const char* description, ScoreType score, float target,
            int startOnDay, int endOnDay, RewardType reward, int amount) {
    Quest q;
    q.Name = name;
    q.description = description;
    q.questType = QuestType::ReachAScore;
    q.questDateType = QuestDateType::PlayerDate;
    q.startOnDay = startOnDay;
    q.endOnDay = endOnDay;
    q.scoreType = score;
    q.reachScore = target;
    q.rewardType = reward;
    q.rewardAmount = amount;
    return q;
}

// Same fields and window as Reach; just the type differs, and with it the part of the card that
// shows the value.
Quest Keep(const char* name, const char* description, ScoreType score, float target, int startOnDay,
           int endOnDay, RewardType reward, int amount) {
    Quest q = Reach(name, description, score, target, startOnDay, endOnDay, reward, amount);
    q.questType = QuestType::KeepAScore;
    return q;
}

// Day numbers already in the quest stay there but no longer count, since WindowOpen reads one kind
// of window or the other. The gold-status quest can therefore pass days 0 and 0, which as a
// PlayerDate window would hold no moment at all.
Quest Calendar(Quest q, const char* startDate, const char* endDate) {
    q.questDateType = QuestDateType::RealDate;
    q.startDate = startDate;
    q.endDate = endDate;
    return q;
}

// The quest carries no word of its own: the answer is picked by week when the player presses the
// button. All the weeks of a window share one quest, so one right word finishes it for the whole
// window. A window of 56 days covers eight words, but pays once.
Quest Word(const char* startDate, const char* endDate, RewardType reward, int amount) {
    Quest q;
    q.Name = "كلمة الأسبوع السرية";
    q.description = "كل أسبوع كلمة جديدة على صفحاتنا: لاقيها واكتبها تحت";
    q.questType = QuestType::SecretWord;
    q.rewardType = reward;
    q.rewardAmount = amount;
    return Calendar(q, startDate, endDate);
}

// Open from startOnDay until day 365, with the remaining-time line hidden. The hidden line
// survives a wrapping Calendar, which changes only the window.
Quest Shown(QuestType type, const char* name, const char* description, int startOnDay,
            RewardType reward, int amount) {
    Quest q;
    q.Name = name;
    q.description = description;
    q.questType = type;
    q.questDateType = QuestDateType::PlayerDate;
    q.startOnDay = startOnDay;
    q.endOnDay = 365;
    q.rewardType = reward;
    q.rewardAmount = amount;
    q.hideTime = true;
    return q;
}

}  // namespace

std::shared_ptr<const QuestsDatabase> GameQuestsDatabase() {
    // A function-local static is initialised once, even when several threads make the first call
    // together; later calls share the same table.
    static const std::shared_ptr<const QuestsDatabase> db = [] {
        auto d = std::make_shared<QuestsDatabase>();
        d->machineStartDateTaime = "11/30/2026 00:00:00";  // a Monday
        // 52 words, one for each week of the 364 days from 11/30/2026 to 11/29/2027. The order
        // decides the week: moving a word changes the answer of each week it passes. The player's
        // text is compared exactly, so the spelling here is the one that must be published.
        for (const char* word :
             {"طبلة", "دربكة", "مزمار", "ربابة", "سمسمية", "كمنجة",  "قانون", "عود",   "ناي",
              "رق",   "صاجات", "أرغول", "موال",  "طقطوقة", "دور",    "ليالي", "سلطنة", "مقسوم",
              "وحدة", "ملفوف", "بلدي",  "سماعي", "نهاوند", "بياتي",  "صبا",   "حجاز",  "راست",
              "كرد",  "سيكا",  "عجم",   "تخت",   "فرقة",   "كورال",  "مغني",  "مطرب",  "نغمة",
              "لحن",  "إيقاع", "وزنة",  "دندنة", "تصفيق",  "رقصة",   "فرحة",  "زفة",   "مولد",
              "حنة",  "سبوع",  "فانوس", "كنافة", "قطايف",  "بسبوسة", "نيل"})
            d->secretWords.push_back({word});

        // Two months to a secret-word quest, one word a week within it. The gold status lasts seven
        // days whatever the amount; the 7 is what its card shows.
        d->quests = {
            Word("11/30/2026 00:00:00", "01/25/2027 00:00:00", RewardType::Coins, 150),
            Reach("ألف ضربة", "اضرب ١٠٠٠ نوتة صح في الأغاني اللي بتخلصها", ScoreType::TotalHits,
                  1000, 0, 30, RewardType::Coins, 100),
            Reach("ساعة مزيكا", "العب ساعة كاملة من الأغاني", ScoreType::PlayTime, 3600, 0, 45,
                  RewardType::Health, 3),
            Keep("خليك مظبوط", "خلي دقتك ٨٥% لحد آخر يوم، وجايزتك توصل لما المدة تخلص",
                 ScoreType::Accuracy, 85, 3, 17, RewardType::Gem, 1),
            Reach("عشر أغاني", "خلص ١٠ أغاني للآخر", ScoreType::FullPlays, 10, 0, 30,
                  RewardType::Ads, 3),
            Reach("كومبو ١٥٠", "اعمل كومبو ١٥٠ في أغنية واحدة", ScoreType::ComboLevel, 150, 0, 60,
                  RewardType::Gem, 1),
            Calendar(Reach("إيد من دهب", "وصل دقتك لـ ٩٢% وخد الاشتراك الدهبي أسبوع",
                           ScoreType::Accuracy, 92, 0, 0, RewardType::VIP, 7),
                     "12/01/2026 00:00:00", "03/01/2027 00:00:00"),
            Reach("على السريع", "خلي متوسط سرعة أغانيك ١٢٠ نبضة في الدقيقة", ScoreType::BPM, 120, 7,
                  60, RewardType::Coins, 200),
            Reach("ملك الضربات", "٢٥ ألف ضربة صح", ScoreType::TotalHits, 25000, 14, 180,
                  RewardType::Gem, 3),
            Keep("حافظ على الكومبو",
                 "خلي كومبو آخر أغنية ١٠٠ لحد آخر يوم، وجايزتك توصل لما المدة تخلص",
                 ScoreType::ComboLevel, 100, 30, 60, RewardType::Coins, 300),
            Reach("عشر ساعات", "العب عشر ساعات مزيكا", ScoreType::PlayTime, 36000, 30, 365,
                  RewardType::VIP, 7),
            Shown(QuestType::CreateAnAccount, "اعمل حساب", "ادخل بحسابك عشان تقدمك يفضل معاك", 1,
                  RewardType::Coins, 50),
            Shown(QuestType::RateTheApp, "قيم اللعبة", "قولنا رأيك في اللعبة في المتجر", 3,
                  RewardType::Coins, 50),
            Shown(QuestType::InviteFriends, "هات صحابك", "ابعت اللعبة لصحابك والعبوا سوا", 5,
                  RewardType::Gem, 1),
            Calendar(Shown(QuestType::CallToAction, "تابعنا",
                           "تابع صفحتنا عشان تعرف كلمة الأسبوع أول بأول", 0, RewardType::Coins, 50),
                     "11/30/2026 00:00:00", "11/29/2027 00:00:00"),
            Word("01/25/2027 00:00:00", "03/22/2027 00:00:00", RewardType::Gem, 1),
            Word("03/22/2027 00:00:00", "05/17/2027 00:00:00", RewardType::Coins, 200),
            Word("05/17/2027 00:00:00", "07/12/2027 00:00:00", RewardType::Health, 5),
            Word("07/12/2027 00:00:00", "09/06/2027 00:00:00", RewardType::Ads, 5),
            Word("09/06/2027 00:00:00", "11/29/2027 00:00:00", RewardType::VIP, 7),
        };
        // Converted to a pointer to const, so callers can share the table but not edit it.
        return std::shared_ptr<const QuestsDatabase>(std::move(d));
    }();
    return db;
}

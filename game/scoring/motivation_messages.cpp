/*
 * Turns literal text tables into two message databases, one for each form of address. Each
 * accessor passes two sets of texts, happy and other, to a shared builder, which flattens them
 * into a single list of entries. An entry is found by position alone, so the order in which the
 * builder walks the sets and their five lists is the contract with the reader. Each database is
 * built on the first call of its accessor and handed out by const reference after that.
 */
#include "game/scoring/motivation_messages.h"

#include <string>
#include <vector>

using engine::Color;
using Menu::Mood;
using MotivationSystem::Motivation;
using MotivationSystem::SongPhase;

namespace {

// Happy songs get the loud, teasing praise of a wedding crowd; the others (sad, betrayed, heroic,
// in love, playful) a warmer voice that talks about the tune. The warnings grow sharper from the
// first limit to the second.
struct Texts {
    // The designated initialisers below must name these members in this order. The lists may
    // differ in length: the happy sets hold five texts per phase, the others four.
    std::vector<std::string> start, middle, end, loosing, failing;
};

// An entry lands at 5 * group + k, with group 0 for happy and 1 for other. The other set's loosing
// texts, for example, have k = 3 and end up at index 8.
MotivationDatabase Make(const Texts& happy, const Texts& other) {
    // Colours of the entries for whoever styles them later: the lanes' pink, cyan, gold and
    // green for praise, red tones for the warnings.
    const Color praise[3] = {Color::Rgb(255, 64, 160), Color::Rgb(40, 200, 255),
                             Color::Rgb(255, 200, 40)};
    const Color warn[2] = {Color::Rgb(255, 140, 40), Color::Rgb(255, 30, 60)};
    MotivationDatabase db;
    // Happy must come first, since this order decides which group gets indices 0 to 4. Sad is only
    // the label put on the second group, which serves every mood but happy.
    for (const auto& [mood, texts] :
         {std::pair{Mood::Happy, &happy}, std::pair{Mood::Sad, &other}}) {
        // Must follow the values of SongPhase, because k both picks the list and is cast to the
        // phase.
        const std::vector<std::string>* sets[5] = {&texts->start, &texts->middle, &texts->end,
                                                   &texts->loosing, &texts->failing};
        for (int k = 0; k < 5; ++k) {
            Motivation m;
            m.mood = mood;
            m.phase = static_cast<SongPhase>(k);
            // Copies the texts; the sets passed in are temporaries that end with the call to Make,
            // so an entry must not keep pointers into them.
            m.Name = *sets[k];
            // One colour per entry: k = 0 to 2 index praise directly, while 3 and 4 shift down to
            // warn[0] and warn[1].
            m.colors = {k < 3 ? praise[k] : warn[k - 3]};
            db.motivation.push_back(std::move(m));
        }
    }
    return db;
}

}  // namespace

const MotivationDatabase& MaleMotivationDatabase() {
    // A function-local static is initialised once, even if threads race to the first call, so the
    // returned reference stays valid until the program's static objects are destroyed.
    static const MotivationDatabase db = Make(
        {
            .start = {"يا سلام على البداية!", "دخلة جامدة!", "إيدك خفيفة يا معلّم!", "كده الكلام!",
                      "بداية نار!"},
            .middle = {"عاش يا بطل!", "الله ينوّر!", "إيه الحلاوة دي!", "مكمّل زي الفل!",
                       "إنت مولّع!"},
            .end = {"قرّبت، كمّل!", "ختامها مسك!", "آخر حتة، ورّيهم!", "إنت أسطورة!", "مفيش بعد كده!"},
            .loosing = {"ركّز شوية!", "فتّح عينك!", "خلّي بالك من النوت!", "إيه يا عم، صحصح!",
                        "لسه فيه وقت، ركّز!"},
            .failing = {"هتخسر كده!", "الحق نفسك!", "آخر فرصة، ركّز!", "كده مش هينفع!", "فوق بقى!"},
        },
        {
            .start = {"الله! إحساس عالي", "بداية حلوة، كمّل على كده", "إنت داخل في الجو",
                      "هادي ومظبوط!"},
            .middle = {"إيه الإحساس ده!", "إيدك ماشية مع اللحن", "كده مظبوط، خلّيك معاها",
                       "الله عليك يا فنان"},
            .end = {"فاضل حتة صغيرة", "قفّلها صح!", "ختامها عظمة", "خلّيك لحد آخر نغمة"},
            .loosing = {"ركّز مع اللحن", "النوت بتفلت منك، خلّي بالك", "اهدى وركّز",
                        "ودنك مع الإيقاع"},
            .failing = {"قرّبت تخسر، فوق!", "مش وقت سرحان!", "آخر فرصة يا صاحبي!",
                        "لو فضلت كده هتخسر"},
        });
    return db;
}

const MotivationDatabase& FemaleMotivationDatabase() {
    // Keeps the same number of texts per phase as the other database, each at the position of its
    // counterpart; phrases that need no feminine form are repeated unchanged.
    static const MotivationDatabase db = Make(
        {
            .start = {"يا سلام على البداية!", "دخلة جامدة!", "إيدك خفيفة يا معلّمة!", "كده الكلام!",
                      "بداية نار!"},
            .middle = {"عاش يا بطلة!", "الله ينوّر!", "إيه الحلاوة دي!", "مكمّلة زي الفل!",
                       "إنتي مولّعة!"},
            .end = {"قرّبتي، كمّلي!", "ختامها مسك!", "آخر حتة، ورّيهم!", "إنتي أسطورة!",
                    "مفيش بعد كده!"},
            .loosing = {"ركّزي شوية!", "فتّحي عينك!", "خلّي بالك من النوت!", "إيه يا بنتي، صحصحي!",
                        "لسه فيه وقت، ركّزي!"},
            .failing = {"هتخسري كده!", "الحقي نفسك!", "آخر فرصة، ركّزي!", "كده مش هينفع!",
                        "فوقي بقى!"},
        },
        {
            .start = {"الله! إحساس عالي", "بداية حلوة، كمّلي على كده", "إنتي داخلة في الجو",
                      "هادية ومظبوطة!"},
            .middle = {"إيه الإحساس ده!", "إيدك ماشية مع اللحن", "كده مظبوط، خلّيكي معاها",
                       "الله عليكي يا فنانة"},
            .end = {"فاضل حتة صغيرة", "قفّليها صح!", "ختامها عظمة", "خلّيكي لحد آخر نغمة"},
            .loosing = {"ركّزي مع اللحن", "النوت بتفلت منك، خلّي بالك", "اهدي وركّزي",
                        "ودنك مع الإيقاع"},
            .failing = {"قرّبتي تخسري، فوقي!", "مش وقت سرحان!", "آخر فرصة يا صاحبتي!",
                        "لو فضلتي كده هتخسري"},
        });
    return db;
}

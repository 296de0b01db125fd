// The statistics screen: the player's lifetime figures and the last eight games, the quests, a
// word from the game's makers and a page of explanations, one panel at a time under a tab bar.
#include "game/scenes/stats_panel.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/progression/chart_bar.h"
#include "game/progression/info_popup.h"
#include "game/progression/quests.h"
#include "game/progression/stats_controller.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/quests_panel.h"
#include "game/scenes/scene_kit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using namespace progression;

// Changing this takes more than the loop in Chart: the step of 106 units between bars, the 7 in
// the place of the "Newest" label and the chart titles, which say eight, all assume it.
constexpr int kGames = 8;

// Sets no position, so the panel stays where a new child of the screen starts. Its lower edge, 850
// below its centre, reaches under the tab bar.
GameObject& MakePanel(GameObject& screen, const std::string& name) {
    GameObject& panel = screen.world().CreateObject(name, &screen);
    panel.transform.size = {1080, 1700};
    return panel;
}

RightToLeftText& Title(GameObject& panel, const char* text) {
    RightToLeftText& title = MakeArabic(panel, "Title", text, {0, 720}, {900, 110}, 80,
                                        Color::White(), engine::TextAnchor::MiddleCenter);
    title.bold = true;
    return title;
}

// A ring gauge: the lit ring, over it the image that covers the part still to go (returned), the
// hole, the figure in the middle and the label under it.
engine::Image& Gauge(GameObject& panel, const std::string& name, const char* label, Vec2 at,
                     Color lit, engine::Ref<engine::Text>& figure) {
    // The gauge is a stack of discs, and the order in which they are made is the order in which
    // they cover each other: glow, lit disc, cover, hole. The hole of 224 in the disc of 300
    // leaves a band 38 units wide.
    GameObject& gauge = pieces::MakeHolder(panel, name, at);
    // Takes only the hue of `lit`; the glow's opacity is 0.35 whatever alpha `lit` has.
    kit::MakeShape(gauge, "Glow", Sprite::Shape::Glow, {0, 0}, {440, 440},
                   Color{lit.r, lit.g, lit.b, 0.35f});
    kit::MakeShape(gauge, "Ring", Sprite::Shape::Circle, {0, 0}, {300, 300}, lit);
    // Two units wider than the lit disc on each side, so that no lit rim shows around the covered
    // part.
    GameObject& rest =
        kit::MakeShape(gauge, "Rest", Sprite::Shape::Circle, {0, 0}, {304, 304}, kTrack);
    auto* image = rest.GetComponent<engine::Image>();
    // The fill amount is the part that is not lit. At 0.25 the cover lies over the upper left
    // quarter, from twelve back to nine o'clock, and the other three quarters shine; at 1 nothing
    // is lit.
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Radial360;
    image->fillOrigin = 2;         // from the top
    image->fillClockwise = false;  // the lit part grows clockwise, the rest gives way to it
    kit::MakeShape(gauge, "Hole", Sprite::Shape::Circle, {0, 0}, {224, 224}, kNight);
    engine::Text& value = pieces::MakeText(gauge, "Value", {0, 0}, {220, 100}, 60, Color::White());
    value.text = "٠";
    // Writes into the caller's field, so one call delivers both the cover image and the figure's
    // text.
    figure = &value;
    MakeArabic(gauge, "Label", label, {0, -205}, {340, 70}, 46, pieces::kLabel,
               engine::TextAnchor::MiddleCenter);
    return *image;
}

// A tile with its label above its figure.
engine::Text& Tile(GameObject& panel, const std::string& name, const char* label, Vec2 at,
                   Color accent) {
    // The edge spans x 215 to 225, just inside the tile's right side at 230, and the texts end at
    // 200, so they never touch it.
    GameObject& tile =
        kit::MakeShape(panel, name, Sprite::Shape::RoundedRect, at, {460, 150}, kCardFace);
    kit::MakeShape(tile, "Edge", Sprite::Shape::RoundedRect, {220, 0}, {10, 120}, accent);
    MakeArabic(tile, "Label", label, {0, 40}, {400, 56}, 38, pieces::kLabel,
               engine::TextAnchor::MiddleCenter);
    engine::Text& value = pieces::MakeText(tile, "Value", {0, -28}, {400, 80}, 62, Color::White());
    value.text = "٠";
    return value;
}

// A chart of the last eight games on its card: a bar per game, the oldest on the right, and the
// line at half height where a game at the average stands.
void Chart(GameObject& panel, const std::string& name, const char* title, float y, Color bar,
           bool accuracy) {
    GameObject& card =
        kit::MakeShape(panel, name, Sprite::Shape::RoundedRect, {0, y}, {960, 290}, kCardFace);
    MakeArabic(card, "Title", title, {200, 112}, {520, 56}, 40, Color::White()).bold = true;
    // The bars run from y -110 up to 60, under the title, whose box begins at 84. The average line
    // lies at -110 + 85 = -25, level with the top of a half-full bar.
    constexpr float kBarHeight = 170, kBase = -110;
    kit::MakeShape(card, "Average", Sprite::Shape::Square, {-40, kBase + kBarHeight / 2}, {860, 3},
                   Color::Rgb(255, 255, 255, 90));
    MakeArabic(card, "AverageLabel", "المتوسط", {-395, 112}, {140, 44}, 32,
               Color::Rgb(255, 255, 255, 150), engine::TextAnchor::MiddleCenter);
    for (int k = 0; k < kGames; ++k) {
        // Slot 0 is at x 385 and slot 7 at 385 - 742 = -357. Bars 64 wide leave gaps of 42.
        const float x = 385 - k * 106.0f;
        // The slot's origin is the foot of the bar, so pieces raised by half the bar's height
        // stand on it.
        GameObject& slot = pieces::MakeHolder(card, "Game" + std::to_string(k), {x, kBase});
        kit::MakeShape(slot, "Track", Sprite::Shape::RoundedRect, {0, kBarHeight / 2},
                       {64, kBarHeight}, kTrack);
        // The two charts fill in opposite senses. The accuracy bar is the coloured image itself,
        // growing from the bottom; the combo bar is a coloured piece under a cover in the track's
        // colour. To show a quarter of the height, 42.5 units, the first needs a fill amount of
        // 0.25 and the second 0.75.
        if (!accuracy) {
            // The combo bar's image covers the full bar from the top and gives way as it grows.
            kit::MakeShape(slot, "Full", Sprite::Shape::RoundedRect, {0, kBarHeight / 2},
                           {64, kBarHeight}, bar);
        }
        GameObject& barObj =
            kit::MakeShape(slot, "Bar", Sprite::Shape::RoundedRect, {0, kBarHeight / 2},
                           {64, kBarHeight}, accuracy ? bar : kTrack);
        auto* image = barObj.GetComponent<engine::Image>();
        image->type = engine::Image::Type::Filled;
        image->fillMethod = engine::Image::FillMethod::Vertical;
        image->fillOrigin = accuracy ? 0 : 1;
        // Both values mean an empty bar: no colour drawn for accuracy, the colour wholly covered
        // for combo.
        image->fillAmount = accuracy ? 0 : 1;  // until a game is played there
        auto* chartBar = barObj.AddComponent<ChartBar>();
        chartBar->dayIndex = k;
        // Comes from the same argument as the fill direction above, so the flag and the sense of
        // the fill always agree within a chart.
        chartBar->checkForAcuracy = accuracy;
    }
    MakeArabic(card, "Oldest", "الأقدم", {385, kBase - 24}, {130, 40}, 32, pieces::kLabel,
               engine::TextAnchor::MiddleCenter);
    // The same x as slot 7, so the label stands under the last bar.
    MakeArabic(card, "Newest", "الأحدث", {385 - 7 * 106.0f, kBase - 24}, {130, 40}, 32,
               pieces::kLabel, engine::TextAnchor::MiddleCenter);
}

// Stores the widgets of the figures in `stats` as it makes them. The charts leave nothing there,
// because each bar carries its own ChartBar with its slot number.
void BuildStatistics(GameObject& panel, StatsController& stats) {
    Title(panel, "إحصائياتك");
    GameObject& wait = kit::MakeShape(panel, "WaitFive", Sprite::Shape::RoundedRect, {0, 630},
                                      {900, 70}, Color::Rgb(255, 80, 150, 70));
    MakeArabic(wait, "Text", "خلص ٥ أغاني عشان أرقامك تبان على حقيقتها", {0, 0}, {860, 60}, 34,
               Color::White(), engine::TextAnchor::MiddleCenter);
    // The banner is left showing here; `stats` holds it from now on.
    stats.wiatFive = wait;

    // What is stored is the cover, not the lit ring, so a higher score means a smaller fill
    // amount. The text field is filled by the same call through its last argument.
    stats.hitsRadialFill = &Gauge(panel, "HitsGauge", "الضربات", {250, 425}, kTeal, stats.hitsText);
    stats.kingRadialFill =
        &Gauge(panel, "KingGauge", "الملك", {-250, 425}, pieces::kGold, stats.kingText);

    // The four tiles form a grid with 30 units between columns and 15 between rows. The upper
    // row's top, 110 + 75 = 185, is exactly where the box of the gauges' labels ends.
    stats.bpmText = &Tile(panel, "Tempo", "السرعة", {245, 110}, kSky);
    stats.accuracyText = &Tile(panel, "Accuracy", "الدقة", {-245, 110}, kTeal);
    stats.combosText = &Tile(panel, "Combo", "أحسن كومبو", {245, -55}, kRose);
    // Playing time, read as a time is, hours on the left: "٢:٠١".
    GameObject& time = kit::MakeShape(panel, "PlayTime", Sprite::Shape::RoundedRect, {-245, -55},
                                      {460, 150}, kCardFace);
    // Built by hand to look like a Tile, because it needs two texts where Tile makes one.
    kit::MakeShape(time, "Edge", Sprite::Shape::RoundedRect, {220, 0}, {10, 120}, pieces::kGold);
    MakeArabic(time, "Label", "وقت اللعب", {0, 40}, {400, 56}, 38, pieces::kLabel,
               engine::TextAnchor::MiddleCenter);
    // The hours are right-aligned in a box ending at x 2 and the minutes left-aligned in one
    // starting at 7, so the two halves meet near the middle however many digits the hours have.
    engine::Text& hours =
        pieces::MakeText(time, "Hours", {-73, -28}, {150, 80}, 62, Color::White());
    hours.alignment = engine::TextAnchor::MiddleRight;
    // The colon is part of the hours' text, so a new text written here has to bring its own.
    hours.text = "٠:";
    engine::Text& minutes =
        pieces::MakeText(time, "Minutes", {82, -28}, {150, 80}, 62, Color::White());
    minutes.alignment = engine::TextAnchor::MiddleLeft;
    minutes.text = "٠٠";
    stats.totalHoursText = &hours;
    stats.totalMinutesText = &minutes;

    // At 290 tall, the charts cover y -155 to -445 and -465 to -755, which leaves 45 units above
    // the tab bar's top at -800.
    Chart(panel, "AccuracyChart", "دقة آخر ٨ ألعاب", -300, kTeal, true);
    Chart(panel, "ComboChart", "كومبو آخر ٨ ألعاب", -610, kRose, false);
}

// Hands nothing to the controller: the panel's pieces are fixed once built.
void BuildMaker(GameObject& panel) {
    Title(panel, "زارفيلو");
    kit::MakeShape(panel, "Glow", Sprite::Shape::Glow, {0, 330}, {900, 700},
                   Color::Rgb(255, 80, 150, 90));
    MakeIcon(panel, "Crown", "vip", {0, 380}, 300);
    GameObject& card =
        kit::MakeShape(panel, "Card", Sprite::Shape::RoundedRect, {0, -180}, {960, 640}, kCardFace);
    MakeArabic(card, "About",
               "زارفيلو لعبة مزيكا مصرية اتعملت بحب. كل أغنية فيها اتلحنت على إيقاعاتنا: المقسوم "
               "والبلدي والصعيدي والوحدة، ونوتاتها اتكتبت عشان صوابعك ترقص معاها.",
               {0, 120}, {860, 300}, 44, Color::White(), engine::TextAnchor::MiddleCenter, true);
    MakeArabic(card, "Thanks", "شكراً إنك بتلعب معانا. لو عندك فكرة أو أغنية نفسك فيها، قولنا!",
               {0, -170}, {860, 180}, 40, pieces::kGold, engine::TextAnchor::MiddleCenter, true);
}

void BuildMore(GameObject& panel, InfoPopup& info) {
    Title(panel, "أكتر");
    const char* questions[] = {"يعني إيه الإحصائيات؟", "يعني إيه الملك؟", "المهمات بتشتغل إزاي؟",
                               "الاشتراك الدهبي", "الجوهرة المجانية"};
    const Color colours[] = {kTeal, pieces::kGold, kRose, pieces::kGold, kSky};
    engine::Ref<InfoPopup> popup(info);
    // The index ties together the question, its colour and the explanation opened, so reordering
    // the questions means reordering what OpenInfoPopup shows for 0 to 4. The loop's 5 has to
    // match both arrays.
    for (int k = 0; k < 5; ++k) {
        engine::Button& button =
            kit::MakeButton(panel, "Info" + std::to_string(k), questions[k], {0, 470 - k * 210.0f},
                            {860, 160}, kCardFace, Color::White());
        kit::MakeShape(button.gameObject(), "Edge", Sprite::Shape::RoundedRect, {415, 0}, {12, 120},
                       colours[k]);
        // The reference is captured by value and tested at the press, so a button that outlives
        // the popup does nothing.
        button.onClick.AddListener([popup, k] {
            if (popup) popup->OpenInfoPopup(k);
        });
    }
}

engine::Button& Tab(GameObject& tabs, const std::string& name, const char* label, float x,
                    Color color) {
    // Returns the button so that the caller can chain its listener; the tab itself knows nothing
    // of the panel it opens.
    engine::Button& tab =
        kit::MakeButton(tabs, name, label, {x, 0}, {250, 130}, kCardFace, Color::White());
    kit::MakeShape(tab.gameObject(), "Mark", Sprite::Shape::RoundedRect, {0, 56}, {200, 10}, color);
    return tab;
}

}  // namespace

StatsController& BuildStatsScreen(GameObject& canvas, InfoPopup& info) {
    GameObject& screen = canvas.world().CreateObject("StatsScreen", &canvas);
    screen.transform.size = {1080, 1920};
    GameObject& back = kit::MakeShape(screen, "Background", Sprite::Shape::Square, {0, 0},
                                      kit::kScreenFill, kNight);
    back.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(screen, "Glow", Sprite::Shape::Glow, {0, 650}, {1500, 1100},
                   Color::Rgb(100, 50, 200, 90));
    // Made before the panels, because BuildStatistics writes into it.
    auto* stats = screen.AddComponent<StatsController>();

    GameObject& statsPanel = MakePanel(screen, "StatsPanel");
    BuildStatistics(statsPanel, *stats);
    Quests& quests = BuildQuestsPanel(screen);
    GameObject& maker = MakePanel(screen, "KelvaroPanel");
    BuildMaker(maker);
    GameObject& more = MakePanel(screen, "MorePanel");
    BuildMore(more, info);
    stats->statsPanel = statsPanel;
    stats->questsPanel = quests.gameObject();
    stats->kelvaroPanel = maker;
    stats->morePanel = more;
    // Quests gets the statistics panel as well, which is why that panel is built first.
    quests.statsPanel = statsPanel;

    // Comes after the panels so that it lies over their lowest 50 units: they reach down to -850
    // and the bar begins at -800.
    GameObject& tabs = kit::MakeShape(screen, "Tabs", Sprite::Shape::Square, {0, -880}, {1080, 160},
                                      Color::Rgb(8, 6, 22));
    tabs.GetComponent<engine::Image>()->raycastTarget = true;
    // Tabs 250 wide at steps of about 267 leave gaps of 17 or so, and the outer ones end at 525,
    // inside the half width of 540.
    Tab(tabs, "StatsTab", "إحصائيات", 400, kTeal)
        .onClick.AddListener(stats, &StatsController::OnStatsButton);
    Tab(tabs, "QuestsTab", "المهمات", 133, kRose)
        .onClick.AddListener(stats, &StatsController::OnQuestButton);
    Tab(tabs, "KelvaroTab", "زارفيلو", -133, pieces::kGold)
        .onClick.AddListener(stats, &StatsController::OnKelvaroButton);
    Tab(tabs, "MoreTab", "أكتر", -400, kSky)
        .onClick.AddListener(stats, &StatsController::OnMoreButton);

    // The whole screen plays the part of the card, so the button lands in the screen's own top
    // left corner.
    engine::Button& close = kit::MakeCloseButton(screen, {0, 0}, screen.transform.size);
    engine::Ref<GameObject> target(screen);
    // Closing only hides the screen: its objects stay, ready to be shown again. The test covers a
    // screen that is already gone.
    close.onClick.AddListener([target] {
        if (target) target->SetActive(false);
    });
    screen.SetActive(false);
    return *stats;
}

// Expects a controller from BuildStatsScreen, which points questsPanel at the object that carries
// the Quests component. Neither the panel nor the component is tested for null here.
Quests& QuestsOf(StatsController& stats) { return *stats.questsPanel->GetComponent<Quests>(); }

}  // namespace scenes

// The quests panel: a card per open quest (reward icon and amount on the right, the quest's name,
// text and time left beside it, and its progress bar, secret-word hint or kept value along its
// foot), then the secret-word form.
#include "game/scenes/quests_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/progression/entry_form.h"
#include "game/progression/game_quests.h"
#include "game/progression/quests.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/scene_kit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace progression;

constexpr engine::Vec2 kCardSize{960, 224};
constexpr float kBarWidth = 620;
constexpr float kTextX = -90;  // centre of the text column, left of the icon

// The template, laid out in the child positions the panel fills.
void MakeCardTemplate(GameObject& panel) {
    GameObject& card = kit::MakeShape(panel, "QuestTemplate", Sprite::Shape::RoundedRect, {0, 540},
                                      kCardSize, kCardFace);
    // 0: reward icon, 0/0: its amount under it.
    GameObject& icon = MakeIcon(card, "RewardIcon", "coins", {372, 22}, 132);
    engine::Text& amount = pieces::MakeText(icon, "Amount", {0, -92}, {200, 56}, 44, pieces::kGold);
    amount.text = "+0";

    // 1: the body, 1/0 its foot, 1/1 its texts.
    GameObject& body = pieces::MakeHolder(card, "Body", {kTextX, 0});
    GameObject& foot = pieces::MakeHolder(body, "Foot", {0, -66});
    // 1/0/0: the bar, lit in gold; its fill covers the part still to go, from the left where the
    // bar ends in a right-to-left reading.
    GameObject& bar =
        kit::MakeShape(foot, "Progress", Sprite::Shape::RoundedRect, {kBarWidth / 2 - 250, 0},
                       {kBarWidth - 150, 34}, pieces::kGold);
    bar.GetComponent<engine::Image>()->type = engine::Image::Type::Filled;
    GameObject& rest = kit::MakeShape(bar, "Fill", Sprite::Shape::RoundedRect, {0, 0},
                                      {kBarWidth - 150, 34}, kTrack);
    auto* restImage = rest.GetComponent<engine::Image>();
    restImage->type = engine::Image::Type::Filled;
    restImage->fillMethod = engine::Image::FillMethod::Horizontal;
    restImage->fillOrigin = 0;
    kit::MakeShape(bar, "Shine", Sprite::Shape::RoundedRect, {0, 8}, {kBarWidth - 170, 8},
                   Color::Rgb(255, 255, 255, 50));
    pieces::MakeText(bar, "Value", {-(kBarWidth - 150) / 2 - 85, 0}, {160, 50}, 38, Color::White());
    bar.SetActive(false);
    // 1/0/1: the secret-word hint.
    GameObject& secret = pieces::MakeHolder(foot, "SecretWord", {0, 0});
    kit::MakeShape(secret, "Back", Sprite::Shape::RoundedRect, {0, 0}, {kBarWidth + 40, 50},
                   Color::Rgb(255, 80, 150, 60));
    MakeArabic(secret, "Hint", "اكتب كلمة الأسبوع في الخانة تحت", {0, 0}, {kBarWidth, 50}, 34,
               Color::White(), engine::TextAnchor::MiddleCenter);
    secret.SetActive(false);

    GameObject& texts = pieces::MakeHolder(body, "Texts", {0, 0});
    RightToLeftText& name = MakeArabic(texts, "Name", "", {110, 70}, {440, 60}, 46, pieces::kGold);
    name.bold = true;
    MakeArabic(texts, "Description", "", {0, 6}, {kBarWidth + 40, 68}, 32, pieces::kLabel,
               engine::TextAnchor::MiddleRight, true)
        .lineSpacing = 0.9f;
    // Top left, from the card's edge: an end date's span is the longest text of the card.
    engine::Text& remaining =
        pieces::MakeText(texts, "Remaining", {-240, 74}, {280, 44}, 32, kTeal);
    remaining.bold = false;
    remaining.alignment = engine::TextAnchor::MiddleLeft;

    // 2: the divider between the icon and the texts.
    kit::MakeShape(card, "Divider", Sprite::Shape::Square, {292, 0}, {3, 170},
                   Color::Rgb(255, 255, 255, 40));
    // 3: a keep-a-score quest's value, 3/2 the figure as it stands now.
    GameObject& keep = pieces::MakeHolder(card, "Keep", {kTextX, -66});
    kit::MakeShape(keep, "Back", Sprite::Shape::RoundedRect, {0, 0}, {kBarWidth + 40, 50},
                   Color::Rgb(60, 200, 170, 50));
    MakeArabic(keep, "Label", "دلوقتي:", {170, 0}, {280, 50}, 34, Color::White());
    MakeArabic(keep, "Value", "", {-120, 0}, {300, 50}, 38, pieces::kGold,
               engine::TextAnchor::MiddleCenter)
        .bold = true;
    keep.SetActive(false);
}

}  // namespace

Quests& BuildQuestsPanel(GameObject& parent) {
    GameObject& panel = parent.world().CreateObject("QuestsPanel", &parent);
    panel.transform.size = {1080, 1700};
    MakeCardTemplate(panel);
    auto* quests = panel.AddComponent<Quests>();
    quests->questsDB = GameQuestsDatabase();
    quests->cardSpacing = {0, -240};
    quests->vipImage = Icon("vip");
    quests->gemImage = Icon("gem");
    quests->healthImage = Icon("health");
    quests->coinsImage = Icon("coins");
    quests->adsImage = Icon("ads");

    MakeArabic(panel, "Title", "المهمات", {0, 720}, {900, 110}, 80, Color::White(),
               engine::TextAnchor::MiddleCenter)
        .bold = true;

    // The secret word: the week's quest above, the field and its button below.
    GameObject& area = kit::MakeShape(panel, "SecretWordArea", Sprite::Shape::RoundedRect,
                                      {0, -520}, {960, 400}, kCardFace);
    kit::MakeShape(area, "Edge", Sprite::Shape::RoundedRect, {0, 184}, {880, 8}, kRose);
    RightToLeftText& title =
        MakeArabic(area, "InfoTitle", "كلمة الأسبوع السرية", {0, 130}, {880, 80}, 52, pieces::kGold,
                   engine::TextAnchor::MiddleCenter);
    title.bold = true;
    quests->infoTitle = title;
    quests->infoDesc =
        MakeArabic(area, "InfoDesc", "مفيش مهمة كلمة سرية مفتوحة دلوقتي", {0, 30}, {880, 110}, 36,
                   pieces::kLabel, engine::TextAnchor::MiddleCenter, true);

    GameObject& form = kit::MakeShape(area, "Form", Sprite::Shape::RoundedRect, {110, -110},
                                      {600, 110}, Color::Rgb(255, 255, 255, 235));
    form.GetComponent<engine::Image>()->raycastTarget = true;
    auto* field = form.AddComponent<engine::InputField>();
    field->characterLimit = 40;
    GameObject& echo = pieces::MakeHolder(form, "EntryForm", {0, 0});
    echo.transform.size = {560, 90};
    auto* shown = echo.AddComponent<engine::Text>();
    shown->fontSize = 52;
    shown->color = kInk;
    shown->wrap = false;
    auto* entry = echo.AddComponent<EntryForm>();
    entry->inputField = field;
    entry->textComp = shown;
    field->textComponent = shown;
    field->onValueChanged.AddListener([ref = engine::Ref<EntryForm>(entry)](const std::string&) {
        if (ref) ref->FixInput();
    });
    form.SetActive(false);
    engine::Button& check = kit::MakeButton(area, "CheckButton", "تأكيد", {-325, -110}, {230, 110},
                                            kRose, Color::White());
    check.gameObject().SetActive(false);

    quests->form = form;
    quests->entryForm = echo;
    quests->secretWordInput = field;
    quests->checkButton = check.gameObject();
    quests->actionButton = check;
    return *quests;
}

}  // namespace scenes

// The menu's header: the meter bar (coins, lives, gems, ad-free games) with the back button, the
// lives status under it, the title, and a row of header buttons on the title's left; below it
// the three tabs of the list.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/economy/health_manager.h"
#include "game/economy/meters.h"
#include "game/economy/timer.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/menu.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using namespace menu_style;

constexpr float kBarY = 885;
constexpr Vec2 kPillSize{200, 78};

struct Pill {
    GameObject* object;
    ShadowedText value;
};

// A meter: a dark pill with its icon on the right and its value on the left; pressing it opens
// its popup.
Pill MakePill(GameObject& bar, const std::string& name, float x, const std::string& icon) {
    GameObject& pill =
        kit::MakeShape(bar, name, Sprite::Shape::RoundedRect, {x, 0}, kPillSize, kPill);
    pill.GetComponent<engine::Image>()->raycastTarget = true;
    engine::Button& opens = *pill.AddComponent<engine::Button>();
    MakeIcon(pill, "Icon", icon, {62, 0}, {70, 70});
    ShadowedText value = MakeShadowedText(pill, "Face", {-28, 0}, {130, 70}, 46, Color::White());
    kit::ReachesAThumb(opens);
    value.value->text = "٠";
    value.face->text = "٠";
    return {&pill, value};
}

}  // namespace

void BuildMenuHeader(MenuSceneParts& parts) {
    GameObject& canvas = *parts.canvas;
    GameObject& header =
        kit::MakeShape(canvas, "Header", Sprite::Shape::Square, {0, 805}, {1080, 310}, kHeader);
    header.GetComponent<engine::Image>()->raycastTarget = true;  // nothing behind it takes a touch
    kit::MakeShape(header, "Glow", Sprite::Shape::Glow, {-200, 40}, {1300, 420},
                   Color::Rgb(214, 52, 140, 70));
    kit::MakeShape(header, "Edge", Sprite::Shape::Square, {0, -155}, {1080, 4},
                   Color::Rgb(255, 255, 255, 30));
    // What a phone taller than the canvas shows above it: the header goes on to the top.
    constexpr float kAbove = (kit::kScreenFill.y - 1920) / 2;
    kit::MakeShape(header, "Above", Sprite::Shape::Square, {0, 155 + kAbove / 2}, {1080, kAbove},
                   kHeader);
    parts.header = &header;

    GameObject& bar = canvas.world().CreateObject("MeterBar", &header);
    bar.transform.localPosition = {0, kBarY - 805};
    auto* meters = bar.AddComponent<Meters>();
    parts.meters = meters;
    const Pill coins = MakePill(bar, "Coins", 265, "coin");
    const Pill lives = MakePill(bar, "Lives", 45, "life");
    const Pill gems = MakePill(bar, "Gems", -175, "gem");
    // The games left without advertisements: a struck-through screen and their count, like the
    // other meters.
    GameObject& adFree =
        kit::MakeShape(bar, "AdFree", Sprite::Shape::RoundedRect, {-395, 0}, kPillSize, kPill);
    MakeIcon(adFree, "Icon", "ad_free", {62, 0}, {70, 70});
    ShadowedText adFreeValue =
        MakeShadowedText(adFree, "Face", {-28, 0}, {130, 70}, 46, kMenuGreen);
    adFree.SetActive(false);  // shown while there are games without advertisements
    meters->coinsText = coins.value.value;
    meters->coinsTextFace = coins.value.face;
    meters->metalsText = lives.value.value;
    meters->metalsTextFace = lives.value.face;
    meters->gemsText = gems.value.value;
    meters->gemsTextFace = gems.value.face;
    meters->adFreeText = adFreeValue.value;
    meters->adFreeTextFace = adFreeValue.face;
    meters->coinsOBJ = coins.object;
    meters->healthOBJ = lives.object;
    meters->adFreeObj = &adFree;
    parts.coinsText = coins.value.value;
    parts.coinsFace = coins.value.face;
    parts.livesText = lives.value.value;
    parts.livesFace = lives.value.face;
    parts.gemsText = gems.value.value;
    parts.gemsFace = gems.value.face;

    // Back to the intro, on the right where reading starts: an arrow pointing the way back.
    engine::Button& back = kit::MakeButton(header, "BackButton", "", {478, kBarY - 805}, {96, 96},
                                           Color::Rgb(255, 255, 255, 40), Color::White());
    GameObject& arrow = kit::MakeShape(back.gameObject(), "Arrow", Sprite::Shape::Triangle, {6, 0},
                                       {44, 36}, Color::White());
    arrow.transform.localRotation = -90;
    kit::MakeShape(back.gameObject(), "Shaft", Sprite::Shape::RoundedRect, {-10, 0}, {34, 12},
                   Color::White());

    // Under the lives meter: when the next life comes. Blank until the lives manager fills it.
    GameObject& status = kit::MakeShape(header, "LivesStatus", Sprite::Shape::RoundedRect,
                                        {45, 815 - 805}, {520, 50}, Color::Rgb(0, 0, 0, 70));
    GameObject& statusLine = canvas.world().CreateObject("Status", &status);
    statusLine.transform.localPosition = {70, 0};
    statusLine.transform.size = {360, 50};
    auto* statusText = statusLine.AddComponent<engine::Text>();
    statusText->fontSize = 32;
    statusText->color = kLilac;
    statusText->wrap = false;
    GameObject& countdown = canvas.world().CreateObject("Countdown", &status);
    countdown.transform.localPosition = {-170, 0};
    countdown.transform.size = {140, 50};
    auto* countdownText = countdown.AddComponent<engine::Text>();
    countdownText->fontSize = 32;
    countdownText->bold = true;
    countdownText->color = Color::White();
    countdownText->wrap = false;
    countdown.AddComponent<Timer>()->timeText = countdownText;
    countdown.SetActive(false);
    auto* health = status.AddComponent<HealthManager>();
    health->healthCounter = lives.value.value;
    health->healthCounterFace = lives.value.face;
    health->fullHealthText = statusText;
    health->remainingTextObject = &countdown;

    // The title on the right; on its left, room for more header buttons.
    GameObject& title = kit::MakeLabel(header, "Title", "الأغاني", {250, 735 - 805}, {520, 120}, 84,
                                       Color::White());
    auto* titleText = title.GetComponent<engine::Text>();
    titleText->bold = true;
    titleText->alignment = engine::TextAnchor::MiddleRight;
    GameObject& buttons = canvas.world().CreateObject("Buttons", &header);
    buttons.transform.localPosition = {-270, 735 - 805};
    buttons.transform.size = {480, 110};
    parts.headerButtons = &buttons;
    parts.backButton = &back;
    parts.healthManager = health;
}

}  // namespace scenes

#include "game/scenes/game_scene_panels.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/scenes/ad_info_popup.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/scoring/counter.h"
#include "game/scoring/lose_game_popup.h"
#include "game/scoring/motivation_messages.h"
#include "game/scoring/motivational.h"
#include "game/scoring/pause_manager.h"
#include "game/scoring/score_manager.h"
#include "game/scoring/warning_meter.h"
#include "game/services/resume_ad.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

using palette::kCyan;
using palette::kDeepGold;
using palette::kGreen;
using palette::kInk;
using palette::kPink;
const Color kAlarm = Color::Rgb(255, 30, 60, 230);

engine::AudioSource& AddClick(GameObject& obj) {
    return pieces::AddSound(obj, pieces::BellSound());
}

engine::Text& MessageLayer(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    o.transform.size = {1000, 160};
    auto* text = o.AddComponent<engine::Text>();
    text->fontSize = 90;
    text->color = color;
    text->bold = true;
    text->wrap = false;
    return *text;
}

struct Backdrop {
    engine::CanvasGroup* dim;  // fades the dimmed stage in
    GameObject* card;          // the opaque card, for the panel's own lines
};

// A full-screen dim that takes every touch meant for the stage behind it, then the panel's
// opaque card with its title. The card is not under the dim's fade: a half-faded dim must not
// let the stage's notes and counters show through the card.
Backdrop MakeBackdrop(GameObject& panel, Vec2 boxAt, Vec2 boxSize, const std::string& title,
                      float titleY) {
    GameObject& dim = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0},
                                     kit::kScreenFill, Color::Rgb(4, 2, 12, 215));
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    GameObject& card = pieces::MakeHolder(panel, "Card", {0, 0});
    kit::MakeShape(card, "Shadow", Sprite::Shape::RoundedRect, {boxAt.x, boxAt.y - 14},
                   {boxSize.x + 16, boxSize.y + 16}, Color::Rgb(0, 0, 0, 150));
    kit::MakeShape(card, "Box", Sprite::Shape::RoundedRect, boxAt, boxSize, pieces::kCard);
    kit::MakeShape(card, "Rim", Sprite::Shape::RoundedRect, {0, titleY - 72}, {360, 6},
                   Color::Rgb(255, 64, 160, 200));
    kit::MakeLabel(card, "Title", title, {0, titleY}, {760, 160}, 100, Color::White());
    kit::PopsIn(card);
    return {dim.AddComponent<engine::CanvasGroup>(), &card};
}

GameObject& Panel(GameObject& canvas, const std::string& name) {
    GameObject& panel = canvas.world().CreateObject(name, &canvas);
    panel.transform.size = {1080, 1920};
    panel.SetActive(false);
    return panel;
}

}  // namespace

// The message stands a little above the lanes' middle. Under the white text five coloured
// copies, each the first child of the one before, trail up and to the left on every beat.
void BuildMotivationalMessage(GameObject& canvas, ScoreManager& score) {
    score.maleMotivation = &MaleMotivationDatabase();
    score.femaleMotivation = &FemaleMotivationDatabase();
    GameObject& message = canvas.world().CreateObject("Motivation", &canvas);
    message.transform.localPosition = {0, 250, 0};
    message.transform.size = {1000, 160};
    const Color trail[5] = {Color::Rgb(255, 64, 160, 220), Color::Rgb(255, 200, 40, 190),
                            Color::Rgb(40, 200, 255, 160), Color::Rgb(80, 230, 120, 130),
                            Color::Rgb(255, 255, 255, 100)};
    engine::Ref<engine::Text>* copies[5] = {&score.motivationalText0, &score.motivationalText1,
                                            &score.motivationalText2, &score.motivationalText3,
                                            &score.motivationalText4};
    GameObject* parent = &message;
    for (int k = 0; k < 5; ++k) {
        engine::Text& copy = MessageLayer(*parent, "Layer" + std::to_string(k), trail[k]);
        *copies[k] = &copy;
        parent = &copy.gameObject();
    }
    score.motivationalText = &MessageLayer(message, "Text", Color::White());
    message.AddComponent<Motivational>();
    message.SetActive(false);
    score.motivationalTextObject = &message;
}

// Each countdown text drops from above into the middle of the stage and shrinks away there.
void BuildCountdown(GameObject& canvas, SongManager& song) {
    static const char* const kTexts[4] = {"٣", "٢", "١", "يلا!"};
    const Color colors[4] = {kPink, kCyan, kDeepGold, kGreen};
    GameObject& holder = canvas.world().CreateObject("Countdown", &canvas);
    holder.transform.localPosition = {0, 150, 0};
    for (int i = 0; i < 4; ++i) {
        GameObject& count =
            kit::MakeShape(holder, "Counter" + std::to_string(i), Sprite::Shape::Circle, {0, 240},
                           {300, 300}, Color::Rgb(20, 14, 40, 230));
        kit::MakeLabel(count, "Text", kTexts[i], {0, 0}, {300, 300}, i < 3 ? 190 : 110, colors[i]);
        count.AddComponent<engine::CanvasGroup>();
        count.AddComponent<Counter>();
        count.SetActive(false);
        song.counterText.push_back(&count);
    }
}

// A red glow creeping in from the four edges of the screen, over the lanes and under the panels.
void BuildWarningMeter(GameObject& canvas, SongManager& song, ScoreManager& score) {
    GameObject& meter = canvas.world().CreateObject("WarningMeter", &canvas);
    meter.transform.size = {1080, 1920};
    kit::FollowScreen(
        kit::MakeShape(meter, "Top", Sprite::Shape::Glow, {0, 960}, {1800, 720}, kAlarm),
        engine::ScreenAnchor::Follow::Top);
    kit::FollowScreen(
        kit::MakeShape(meter, "Bottom", Sprite::Shape::Glow, {0, -960}, {1800, 720}, kAlarm),
        engine::ScreenAnchor::Follow::Bottom);
    kit::MakeShape(meter, "Left", Sprite::Shape::Glow, {-540, 0}, {660, 3200}, kAlarm);
    kit::MakeShape(meter, "Right", Sprite::Shape::Glow, {540, 0}, {660, 3200}, kAlarm);
    auto* pulse = meter.AddComponent<WarningMeter>();
    pulse->background = meter.AddComponent<engine::CanvasGroup>();
    meter.SetActive(false);
    song.warningMeter = &meter;
    score.warningMeter = &meter;
}

// Resume, restart and menu, top to bottom, in the panel's final places; the entrance moves them.
void BuildPausePanel(GameObject& canvas, SongManager& song) {
    GameObject& panel = Panel(canvas, "PauseGamePanel");
    auto* pause = panel.AddComponent<PauseManager>();
    pause->background = MakeBackdrop(panel, {0, 50}, {820, 900}, "استراحة", 380).dim;
    engine::Button& resume =
        kit::MakeButton(panel, "ResumeButton", "كمّل", {0, 200}, {520, 140}, kGreen, kInk);
    engine::Button& reset =
        kit::MakeButton(panel, "RestartButton", "من الأول", {0, 0}, {520, 140}, kDeepGold, kInk);
    engine::Button& menu =
        kit::MakeButton(panel, "MenuButton", "القايمة", {0, -200}, {520, 140}, kCyan, kInk);
    for (engine::Button* b : {&resume, &reset, &menu}) AddClick(b->gameObject());
    pause->resume = &resume.gameObject();
    pause->reset = &reset.gameObject();
    pause->menu = &menu.gameObject();
    resume.onClick.AddListener(&song, &SongManager::OnResumeGameButton);
    resume.onClick.AddListener(
        [button = engine::Ref<GameObject>(resume.gameObject())] { PlayButtonSound(button); });
    reset.onClick.AddListener(pause, &PauseManager::RestartGame);
    menu.onClick.AddListener(pause, &PauseManager::GoBack);
    song.pauseGamePanel = &panel;
}

// The resume button, wide, above; restart (left) and menu (right) side by side below it, and a
// line that says what leaving costs. The resume button's caption makes room for the
// advertisement mark on its left, at the end of the reading.
void BuildLosePopup(GameObject& canvas, ScoreManager& score) {
    GameObject& resumer = canvas.world().CreateObject("ResumeAd", &canvas);
    auto* ad = resumer.AddComponent<ResumeAd>();
    ad->androidAdUnitId = "Rewarded_Resume_Android";
    ad->iosAdUnitId = "Rewarded_Resume_iOS";

    GameObject& popup = Panel(canvas, "LoseGamePopup");
    auto* lose = popup.AddComponent<loseGamePopup>();
    lose->sound = &AddClick(popup);
    const Backdrop backdrop = MakeBackdrop(popup, {0, 20}, {900, 840}, "يا خسارة!", 360);
    kit::MakeLabel(*backdrop.card, "Cost", "الرجوع أو البداية من الأول بروح", {0, -230}, {820, 90},
                   46, Color::Rgb(255, 190, 200));
    lose->background = backdrop.dim;

    engine::Button& resume =
        kit::MakeButton(popup, "ResumeButton", "كمّل", {0, 200}, {640, 150}, kGreen, kInk);
    GameObject& caption = *resume.gameObject().Find("Label");
    caption.transform.localPosition = {70, 0, 0};
    GameObject& adPic = kit::MakeShape(resume.gameObject(), "AdPic", Sprite::Shape::RoundedRect,
                                       {-215, 0}, {170, 80}, Color::Rgb(20, 10, 40, 200));
    kit::MakeLabel(adPic, "Label", "إعلان", {0, 0}, {170, 80}, 40, kGreen);
    engine::Button& reset = kit::MakeButton(popup, "RestartButton", "من الأول", {-200, -50},
                                            {340, 140}, kDeepGold, kInk);
    engine::Button& menu =
        kit::MakeButton(popup, "MenuButton", "القايمة", {200, -50}, {340, 140}, kCyan, kInk);
    lose->resume = &resume.gameObject();
    lose->reset = &reset.gameObject();
    lose->menu = &menu.gameObject();
    lose->adPic = &adPic;
    lose->resumeText = &caption;

    resume.onClick.AddListener(lose, &loseGamePopup::ResumeGame);
    resume.onClick.AddListener([ad = engine::Ref<ResumeAd>(ad)] {
        if (ad) ad->ShowRewarded();
    });
    reset.onClick.AddListener(lose, &loseGamePopup::RestartGame);
    menu.onClick.AddListener(lose, &loseGamePopup::GoBack);
    ad->loseGamePopup = &popup;
    score.loseGamePopup = &popup;
    // Over the lose popup: what the player is told when no advertisement is ready.
    const AdInfoPopup info = BuildAdInfoPopup(canvas);
    ad->infoPopup = info.popup;
    ad->infoTitle = info.title;
    ad->infoDesc = info.desc;
}

}  // namespace scenes

/*
 * Builds the card that covers the stage while a song downloads and hands its movable parts to the
 * song controller. The objects are created once, back to front, and pointers to them are stored in
 * the controller's fields; from then on the controller changes the texts, the slider and what is
 * visible. The two buttons lead back the other way, calling the controller's retry and cancel
 * methods. The controller therefore has to live as long as the buttons can be pressed, and the
 * panel as long as the controller uses the pointers.
 */
#include "game/scenes/loading_panel.h"

#include <string>

#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/scenes/palette.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

// Alpha 240 of 255, about 94% opaque, so a trace of the stage still shows through.
const Color kBox = Color::Rgb(20, 14, 40, 240);
using palette::kCyan;
using palette::kInk;
using palette::kPink;
const Color kSoft = Color::Rgb(220, 210, 255);

// Makes one centred Arabic line. Wrapping is off, so a text has to fit the given width at the
// given font size. The reference returned is to the component, whose address the callers store in
// the controller.
RightToLeftText& Line(GameObject& parent, const std::string& name, const std::string& arabic,
                      Vec2 position, Vec2 size, float fontSize, Color color) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    o.transform.localPosition = {position.x, position.y};
    o.transform.size = size;
    auto* text = o.AddComponent<RightToLeftText>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->SetText(arabic);
    return *text;
}

}  // namespace

void BuildLoadingPanel(GameObject& canvas, SongManager& song) {
    GameObject& panel = canvas.world().CreateObject("LoadingPanel", &canvas);
    panel.transform.size = {1080, 1920};
    GameObject& backdrop = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0},
                                          kit::kScreenFill, Color::Rgb(0, 0, 0, 200));
    backdrop.GetComponent<engine::Image>()->raycastTarget =
        true;  // the stage behind takes no touch
    kit::MakeShape(panel, "Box", Sprite::Shape::RoundedRect, {0, 0}, {860, 900}, kBox);
    kit::MakeShape(panel, "Glow", Sprite::Shape::Glow, {0, 300}, {900, 340},
                   Color::Rgb(214, 52, 140, 60));
    song.mainText =
        &Line(panel, "Title", "بنحمّل الأغنية", {0, 280}, {800, 140}, 84, Color::White());

    // The slider shows the download; the player cannot drag it. It fills from the right, where an
    // Arabic line starts.
    GameObject& bar = kit::MakeShape(panel, "ProgressBar", Sprite::Shape::RoundedRect, {0, 80},
                                     {700, 44}, Color::Rgb(255, 255, 255, 50));
    // Exactly as large as the bar and centred on it, so a full amount covers the bar from end to
    // end.
    GameObject& fill =
        kit::MakeShape(bar, "Fill", Sprite::Shape::RoundedRect, {0, 0}, {700, 44}, kPink);
    auto* fillImage = fill.GetComponent<engine::Image>();
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    // Origin 1 of a horizontal fill is the right edge: at an amount of 0.25 the rightmost 175 of
    // the 700 units show.
    fillImage->fillOrigin = 1;
    fillImage->fillAmount = 0;
    auto* slider = bar.AddComponent<engine::Slider>();
    slider->fill = fillImage;
    slider->interactable = false;
    // Sets the starting value without calling change listeners.
    slider->SetValueWithoutNotify(0);
    // The percentage, hidden with the slider after a failure.
    GameObject& counter = canvas.world().CreateObject("Counter", &panel);
    counter.transform.localPosition = {0, -20};
    counter.transform.size = {400, 110};
    auto* percentage = counter.AddComponent<engine::Text>();
    percentage->fontSize = 80;
    percentage->bold = true;
    percentage->color = kCyan;
    percentage->wrap = false;
#if defined(__GNUC__) && !defined(__clang__)
    // GCC 12 at -O2 sees libstdc++'s string assignment, inlined here, as a memcpy that may
    // overlap itself; a one-character copy into a string of its own cannot.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // A space keeps the counter blank until there is a percentage to show.
    percentage->text = " ";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // The controller gets both the objects, to hide them, and the components, to write the value
    // and the percentage.
    song.progressBar = &bar;
    song.loadingSlider = slider;
    song.progressCounter = percentage;
    song.progressTextObj = &counter;

    song.progressText = &Line(panel, "Status", "", {0, -170}, {800, 100}, 56, kSoft);

    // Shown only with the failure texts, in the middle of the card where the slider was.
    engine::Button& retry =
        kit::MakeButton(panel, "RetryButton", "حاول تاني", {0, 30}, {480, 150}, kPink, kInk);
    retry.onClick.AddListener(&song, &SongManager::RetryDownload);
    // The button spans heights -45 to 105, over the bar (58 to 102) and part of the counter (-75
    // to 35), so it must not be visible together with them.
    retry.gameObject().SetActive(false);
    song.retryButton = &retry.gameObject();

    engine::Button& back =
        kit::MakeButton(panel, "BackButton", "ارجع", {0, -330}, {420, 130}, kCyan, kInk);
    // Registered ahead of the scene change, so that the download is cancelled before the menu is
    // loaded.
    back.onClick.AddListener(&song, &SongManager::CancleDownload);
    back.onClick.AddListener([] { engine::SceneManager::LoadScene("MenuScene"); });

    // Hiding the panel leaves its children's own states alone: when it is shown again, the retry
    // button stays hidden until it is activated itself.
    panel.SetActive(false);
    song.loading = &panel;
}

}  // namespace scenes

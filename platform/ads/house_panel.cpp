/*
 * Builds the full-screen house advertisement from code, runs its countdown and reports to its
 * Advertisement how it ended. Open creates the widgets and hands the panel to SetShowingPanel;
 * from then on Update counts down frame by frame and swaps the counter for the close button at
 * zero. OnClose, CloseEarly and Dismiss all end in Finish, while OnDestroy covers a panel removed
 * from outside. The finished_ flag is shared by both endings, so at most one of them calls
 * PanelClosed. The advertisement is held weakly, so each use has to lock it first.
 */
#include "platform/ads/house_panel.h"

#include <cmath>
#include <string>

#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/advertisement.h"
#include "platform/panels/palette.h"
#include "platform/panels/panel_pieces.h"

namespace platform::ads {

// Declared outside the unnamed namespace on purpose: inside it, this would name a separate
// function local to this file.
void SetShowingPanel(HousePanel* panel);

namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using panels::Label;
using panels::Pressable;
using panels::Shape;

using palette::kAdCard;
using palette::kAdStage;
using palette::kGold;
using palette::kInk;
using palette::kLabel;
using palette::kPink;

// Rounds up, so 4.2 seconds left reads "5" and "0" appears only when nothing is left.
std::string SecondsText(double remaining) {
    return std::to_string(static_cast<int>(std::ceil(remaining)));
}

}  // namespace

HousePanel& HousePanel::Open(std::weak_ptr<Advertisement> ad,
                             const std::optional<HouseAdContent>& content, bool rewarded) {
    GameObject& root = panels::Overlay("HouseAd", 1000);
    auto* panel = root.AddComponent<HousePanel>();
    panel->ad_ = std::move(ad);
    // Both start equal, so the progress fraction starts at 0. The setting is read once here, and a
    // later change does not touch a panel already open.
    panel->duration_ = panel->remaining_ = AdSettings::CountdownSeconds();
    panel->earlyClose_ = AdSettings::EarlyCloseSeconds();

    // Opaque, and catching every touch meant for the game behind it.
    GameObject& stage =
        Shape(root, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920}, kAdStage);
    stage.GetComponent<engine::Image>()->raycastTarget = true;
    Shape(root, "Glow", Sprite::Shape::Glow, {0, 330}, {1400, 1400}, Color::Rgb(255, 64, 160, 90));

    GameObject& badge =
        Shape(root, "Badge", Sprite::Shape::RoundedRect, {400, 850}, {180, 80}, kGold);
    Label(badge, "Label", "إعلان", {0, 0}, {180, 80}, 44, kInk, true);
    Label(root, "Hint",
          rewarded ? "كمّل الإعلان للآخر عشان تاخد الجايزة" : "إعلان قصير وراجعين على طول", {0, 720},
          {1000, 80}, 46, kLabel);

    const std::string title = content ? content->title : "زارفيلو";
    const std::string artist = content ? content->artist : "أجدع لعبة إيقاعات";
    GameObject& card =
        Shape(root, "Card", Sprite::Shape::RoundedRect, {0, 40}, {860, 1180}, kAdCard);
    GameObject& cover = Shape(card, "Cover", Sprite::Shape::RoundedRect, {0, 200}, {660, 660},
                              Color::Rgb(70, 40, 120));
    // Without a cover picture the rounded shape keeps its plain purple fill.
    if (content && content->cover) {
        auto* image = cover.GetComponent<engine::Image>();
        image->sprite = content->cover;
        image->color = Color::White();
        image->preserveAspect = true;
    }
    // The handler holds a Ref and tests it, so a click that outlives the panel does nothing.
    Pressable(cover).onClick.AddListener([ref = engine::Ref<HousePanel>(panel)] {
        if (HousePanel* p = ref.get()) p->OnPromotedClick();
    });
    Label(card, "Title", title, {0, -215}, {800, 130}, 96, Color::White(), true);
    Label(card, "Artist", artist, {0, -320}, {800, 80}, 58, kLabel);
    GameObject& play =
        Shape(card, "PlayButton", Sprite::Shape::RoundedRect, {0, -470}, {520, 130}, kPink);
    Label(play, "Label", "اسمعها دلوقتي", {0, 0}, {520, 130}, 58, Color::White(), true);
    Pressable(play).onClick.AddListener([ref = engine::Ref<HousePanel>(panel)] {
        if (HousePanel* p = ref.get()) p->OnPromotedClick();
    });

    GameObject& bar = Shape(root, "ProgressBack", Sprite::Shape::RoundedRect, {0, -800}, {860, 24},
                            Color::Rgb(255, 255, 255, 40));
    GameObject& fill = Shape(bar, "Fill", Sprite::Shape::Square, {0, 0}, {860, 24}, kGold);
    auto* fillImage = fill.GetComponent<engine::Image>();
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    fillImage->fillOrigin = 1;  // from the right, where reading starts
    fillImage->fillAmount = 0;
    panel->progress = fillImage;

    GameObject& counter = Shape(root, "Countdown", Sprite::Shape::Circle, {-430, 850}, {130, 130},
                                Color::Rgb(255, 255, 255, 50));
    panel->countdownText = &Label(counter, "Seconds", SecondsText(panel->remaining_), {0, 0},
                                  {130, 130}, 64, Color::White(), true);
    panel->countdown = &counter;
    GameObject& close =
        Shape(root, "CloseButton", Sprite::Shape::Circle, {-430, 850}, {130, 130}, Color::White());
    engine::Text& cross = Label(close, "Label", "", {0, 0}, {130, 130}, 80, kInk, true);
    cross.text = "\xC3\x97";  // the multiplication sign, drawn as it stands
    Pressable(close).onClick.AddListener([ref = engine::Ref<HousePanel>(panel)] {
        if (HousePanel* p = ref.get()) p->OnClose();
    });
    // The button sits exactly where the counter does, so it stays hidden until Update swaps the
    // two.
    close.SetActive(false);
    panel->closeButton = &close;

    SetShowingPanel(panel);
    return *panel;
}

// Once the advertisement is gone or dismissed, lock gives null, which matches no live
// advertisement.
bool HousePanel::Shows(const Advertisement* ad) const { return ad_.lock().get() == ad; }

// Real time: a paused or slowed game does not stretch the advertisement.
void HousePanel::Update() {
    // An Update that still arrives after Finish must not count down or close again.
    if (finished_) return;
    if (ad_.expired()) {
        Dismiss();
        return;
    }
    const double dt = engine::Time::unscaledDeltaTime();
    shownFor_ += dt;
    if (remaining_ > 0) {
        remaining_ = std::max(0.0, remaining_ - dt);
        if (countdownText) countdownText->text = SecondsText(remaining_);
        // With a duration of 5 and 2 seconds remaining, the bar is filled to 1 - 2/5 = 0.6.
        if (progress) progress->fillAmount = static_cast<float>(1 - remaining_ / duration_);
        if (remaining_ <= 0) {
            if (countdown) countdown->SetActive(false);
            if (closeButton) closeButton->SetActive(true);
        }
    }
    // Checked after the countdown step, so closable() is current: with a 5 second countdown,
    // closing at 3 is a skip and at 8 counts as watched.
    if (earlyClose_ >= 0 && shownFor_ >= earlyClose_) CloseEarly();
}

void HousePanel::OnClose() {
    if (closable()) Finish(true);
}

void HousePanel::CloseEarly() { Finish(closable()); }

void HousePanel::OnPromotedClick() {
    if (auto ad = ad_.lock()) ad->PanelClicked();
}

void HousePanel::Dismiss() {
    // Dropping the reference first makes the lock in Finish give null, so PanelClosed is not
    // called.
    ad_.reset();
    Finish(false);
}

void HousePanel::Finish(bool watched) {
    if (finished_) return;
    // Set before Destroy, so that OnDestroy returns early and does not report an unwatched close
    // on top of this one.
    finished_ = true;
    SetShowingPanel(nullptr);
    engine::Destroy(gameObject());
    if (auto ad = ad_.lock()) ad->PanelClosed(watched);
}

// A scene load that takes the panel with it ends the advertisement unwatched.
void HousePanel::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    if (auto ad = ad_.lock()) ad->PanelClosed(false);
}

}  // namespace platform::ads

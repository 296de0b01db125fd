/*
 * Builds the permission dialog in code and brings one yes or no back to the function handed to
 * Open. The card grows with the number of permissions, and both buttons lead into Answer, which
 * empties the stored function before calling it. A panel destroyed without a press reaches that
 * function through OnDestroy instead, with false, so the two paths cannot both report.
 */
#include "platform/social/sign_in_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/panels/palette.h"
#include "platform/panels/panel_pieces.h"

namespace platform::social {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using panels::Label;
using panels::Pressable;
using panels::Shape;

const Color kNetwork = Color::Rgb(24, 119, 242);
using palette::kSignInInk;
const Color kGrey = Color::Rgb(101, 103, 107);

// What each permission lets the game see, as the dialog tells the player.
std::string Describe(const std::string& permission) {
    if (permission == "public_profile") return "اسمك وصورتك";
    if (permission == "user_friends") return "أصحابك اللي بيلعبوا زارفيلو";
    if (permission == "email") return "إيميلك";
    // A permission without wording here is shown by its raw name, so the player still sees that it
    // is asked for.
    return permission;
}

}  // namespace

SignInPanel& SignInPanel::Open(const std::vector<std::string>& permissions,
                               std::function<void(bool)> onAnswer) {
    GameObject& root = panels::Overlay("SocialSignIn", 0);
    auto* panel = root.AddComponent<SignInPanel>();
    panel->onAnswer_ = std::move(onAnswer);

    GameObject& dim = Shape(root, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920},
                            Color::Rgb(0, 0, 0, 200));
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    const float rows = static_cast<float>(permissions.size());
    // One row per permission: two give 720 + 180 = 900. Positions count from the card's centre, so
    // the title sits at 450 - 270 = 180, the rows at 70 and -20, the note at -120 and the buttons
    // at -330.
    const float height = 720 + 90 * rows;
    GameObject& card =
        Shape(root, "Card", Sprite::Shape::RoundedRect, {0, 0}, {900, height}, Color::White());
    GameObject& logo =
        Shape(card, "Logo", Sprite::Shape::Circle, {0, height / 2 - 120}, {140, 140}, kNetwork);
    engine::Text* f = logo.world().CreateObject("Letter", &logo).AddComponent<engine::Text>();
    f->gameObject().transform.size = {140, 140};
    f->text = "f";
    f->fontSize = 110;
    f->bold = true;
    f->color = Color::White();
    Label(card, "Title", "زارفيلو عايز يعرف", {0, height / 2 - 270}, {820, 100}, 64, kSignInInk,
          true);
    float y = height / 2 - 380;
    for (size_t i = 0; i < permissions.size(); ++i, y -= 90)
        Label(card, "Permission" + std::to_string(i), "• " + Describe(permissions[i]), {0, y},
              {760, 80}, 50, kGrey);
    Label(card, "Note", "مش هننشر حاجة من غير ما تقول", {0, y - 10}, {820, 70}, 40, kGrey);

    auto button = [&](const std::string& name, const std::string& caption, float x, Color fill,
                      Color ink, void (SignInPanel::*answer)()) {
        GameObject& b =
            Shape(card, name, Sprite::Shape::RoundedRect, {x, -height / 2 + 120}, {370, 130}, fill);
        Label(b, "Label", caption, {0, 0}, {370, 130}, 56, ink, true);
        Pressable(b).onClick.AddListener(panel, answer);
    };
    // Reading right to left: the answer that goes on first, on the right.
    button("AllowButton", "سماح", 200, kNetwork, Color::White(), &SignInPanel::OnAllow);
    button("CancelButton", "إلغاء", -200, Color::Rgb(228, 230, 235), kSignInInk,
           &SignInPanel::OnCancel);
    return *panel;
}

void SignInPanel::Answer(bool allowed) {
    // Taken out before Destroy, so that OnDestroy finds nothing left to call and a second press
    // returns below. The local copy also keeps the function alive once the panel goes.
    auto onAnswer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (!onAnswer) return;
    engine::Destroy(gameObject());
    onAnswer(allowed);
}

void SignInPanel::OnDestroy() {
    // Still set only if neither button has answered.
    if (auto onAnswer = std::move(onAnswer_)) {
        onAnswer_ = nullptr;
        onAnswer(false);
    }
}

}  // namespace platform::social

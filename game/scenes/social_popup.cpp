/*
 * Builds the popup's object tree under the canvas and hands its widgets to one Login component,
 * which sits on the popup itself. The builder decides only looks, places and starting states: the
 * signed-out buttons show, the name line is empty and the friend list has no rows. Presses go from
 * the buttons to Login's methods, directly or through its base class, while the page buttons each
 * carry an opener of their own. Login is added before the pieces because they are stored in its
 * fields as they are made, and the popup is hidden last.
 */
#include "game/scenes/social_popup.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/login.h"
#include "game/services/social_button.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

const Color kNetwork = Color::Rgb(24, 119, 242);
using palette::kInk;

RightToLeftText& Line(GameObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize,
                      Color color) {
    // Leaves the line without text: callers set up the look here and whoever holds the returned
    // reference fills it in. With wrapping off, a long name stays on one line.
    GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {at.x, at.y};
    obj.transform.size = size;
    auto* text = obj.AddComponent<RightToLeftText>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->fontSize = fontSize;
    text->color = color;
    text->wrap = false;
    return *text;
}

// One friend: a round mark (child 0) and the name (child 1), a row of the list.
GameObject& FriendTemplate(engine::World& world) {
    // A template, so it belongs to no parent here. The mark spans x 248 to 312 and the name's box
    // ends at 200, which leaves 48 units between them. The mark has to be made before the name,
    // since their order gives the child numbers above.
    GameObject& entry = world.CreateTemplate("FriendEntry");
    entry.transform.size = {700, 84};
    kit::MakeShape(entry, "Mark", Sprite::Shape::Circle, {280, 0}, {64, 64}, kNetwork);
    RightToLeftText& name = Line(entry, "Name", {-70, 0}, {540, 80}, 48, Color::White());
    name.alignment = engine::TextAnchor::MiddleRight;
    return entry;
}

}  // namespace

Login& BuildSocialPopup(GameObject& canvas) {
    engine::World& world = canvas.world();
    GameObject& popup = world.CreateObject("SocialPopup", &canvas);
    popup.transform.size = {1080, 1920};
    GameObject& dim = kit::MakeShape(popup, "Background", Sprite::Shape::Square, {0, 0},
                                     kit::kPoppingDimSize, Color::Rgb(0, 0, 0, 190));
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    GameObject& card = kit::MakeShape(popup, "Box", Sprite::Shape::RoundedRect, {0, 0}, {920, 1500},
                                      Color::Rgb(28, 18, 56));
    // Has to be set up before ShrinksAway below, which plays this same motion backwards.
    kit::PopsIn(popup);
    auto* login = popup.AddComponent<Login>();
    login->click = &pieces::AddSound(popup, pieces::BellSound(), 0.5f);

    kit::MakeLabel(card, "Title", "أصحابك", {0, 630}, {700, 120}, 84, pieces::kGold);
    engine::Button& close = kit::MakeCloseButton(card, {0, 0}, card.transform.size);
    kit::ShrinksAway(close, popup);

    // The picture stands in a frame of the network's colour; the name under it.
    kit::MakeShape(card, "PictureFrame", Sprite::Shape::RoundedRect, {0, 420}, {256, 256},
                   kNetwork);
    // 236 inside the frame's 256 leaves a border of 10 units on each side.
    GameObject& picture = kit::MakeShape(card, "Picture", Sprite::Shape::RoundedRect, {0, 420},
                                         {236, 236}, Color::Rgb(70, 50, 110));
    login->FB_useerDp = picture.GetComponent<engine::Image>();
    login->FB_userName = &Line(card, "Name", {0, 250}, {760, 100}, 68, Color::White());

    engine::Button& in = kit::MakeButton(card, "LoginButton", "ادخل بفيسبوك", {0, 120}, {620, 130},
                                         kNetwork, Color::White());
    engine::Button& out = kit::MakeButton(card, "LogoutButton", "اخرج", {0, 120}, {620, 130},
                                          Color::Rgb(255, 255, 255, 40), pieces::kLabel);
    // Both buttons stand at {0, 120}, so no more than one of them may be active at a time.
    out.gameObject().SetActive(false);
    engine::Button& friends = kit::MakeButton(card, "FriendsButton", "مين بيلعب؟", {200, -30},
                                              {380, 120}, Color::Rgb(80, 230, 120), kInk);
    engine::Button& share = kit::MakeButton(card, "InviteButton", "شارك اللعبة", {-200, -30},
                                            {380, 120}, Color::Rgb(255, 200, 40), kInk);
    // Both start unpressable; Login receives the Button components, through which they can be
    // enabled.
    friends.interactable = share.interactable = false;
    login->loginBtn = &in.gameObject();
    login->logoutBtn = &out.gameObject();
    login->friendListBtn = &friends;
    login->inviteBtn = &share;
    // The same object seen as its base class, so that pointer and member function name the same
    // class in the listeners below.
    SocialAccountBase* account = login;
    in.onClick.AddListener(account, &SocialAccountBase::FBLogin);
    out.onClick.AddListener(account, &SocialAccountBase::CallLogout);
    friends.onClick.AddListener(login, &Login::GetFriendsPlayingThisGame);
    share.onClick.AddListener(account, &SocialAccountBase::FacebookSharefeed);

    // The friends, one row each, from the top of the list down, in a window that scrolls when
    // they are more than it holds.
    GameObject& window = kit::MakeShape(card, "FriendsView", Sprite::Shape::RoundedRect, {0, -320},
                                        {760, 400}, Color::Rgb(0, 0, 0, 60));
    // Rows 84 tall with gaps of 8 and paddings of 12: four rows take 24 + 336 + 24 = 384 and fit
    // the 400 of the window, five take 476 and scroll.
    GameObject& list = kit::MakeScrollList(window, "Friends", 700, 8, 12, 12);
    login->GetFriendsPos = &list;
    login->friendstxtprefab = &FriendTemplate(world);

    // The game's own pages.
    kit::MakeLabel(card, "PagesTitle", "تابعنا", {0, -560}, {600, 70}, 44, pieces::kLabel);
    const struct {
        const char* name;
        const char* caption;
        const char* link;
        float x;
    } pages[] = {{"PageButton", "صفحتنا", "https://www.facebook.com/zarvello.game", 200},
                 {"MailButton", "راسلنا", "mailto:hello@zarvello.example", -200}};
    for (const auto& page : pages) {
        engine::Button& b =
            kit::MakeButton(card, page.name, page.caption, {page.x, -660}, {340, 110},
                            Color::Rgb(255, 255, 255, 40), Color::White());
        // One opener per button, so each keeps its own link.
        auto* opener = b.gameObject().AddComponent<SocialButton>();
        opener->link = page.link;
        b.onClick.AddListener(opener, &SocialButton::OnSocialButtonClick);
    }
    popup.SetActive(false);
    return *login;
}

}  // namespace scenes

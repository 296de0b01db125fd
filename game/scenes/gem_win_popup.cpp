// The gem-won panel and the information popup of the menu.
#include "game/scenes/gem_win_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/progression/gem_win_panel.h"
#include "game/progression/info_popup.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/scene_kit.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using namespace progression;

// Children are added back to front, because a later child is drawn over an earlier one: backdrop,
// glow, gem, shine, then the texts. The caller gets the component, already wired, while its object
// is still inactive.
GemWinPanel& BuildGemWinPanel(GameObject& canvas, GameObject* gemsPopup) {
    GameObject& panel = canvas.world().CreateObject("GemWinPanel", &canvas);
    panel.transform.size = {1080, 1920};
    GameObject& dim = kit::MakeShape(panel, "Backdrop", engine::Sprite::Shape::Square, {0, 0},
                                     kit::kScreenFill, Color::Rgb(4, 2, 16, 225));
    // The backdrop catches the touches, so a tap on this panel does not reach the menu buttons
    // under it.
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(panel, "Burst", engine::Sprite::Shape::Glow, {0, 120}, {1300, 1300},
                   Color::Rgb(40, 170, 255, 150));
    auto* win = panel.AddComponent<GemWinPanel>();

    // Each piece rests in a holder at its place; the panel slides the piece in within it.
    GameObject& gemHolder = pieces::MakeHolder(panel, "GemHolder", {0, 160});
    // {0, 0} is the resting place. Movement changes only the offset from the holder, so the layout
    // is changed in GemHolder's 160 and not here.
    GameObject& gem = pieces::MakeHolder(gemHolder, "Gem", {0, 0});
    MakeIcon(gem, "Icon", "gem", {0, 0}, 520);
    // Same place as GemHolder; move the two together, or the light no longer crosses the gem.
    GameObject& shineHolder = pieces::MakeHolder(panel, "ShineHolder", {0, 160});
    GameObject& shine = pieces::MakeHolder(shineHolder, "Shine", {0, 0});
    kit::MakeShape(shine, "Light", engine::Sprite::Shape::Glow, {0, 0}, {260, 260},
                   Color::Rgb(255, 255, 255, 200));
    pieces::AddSound(shine, pieces::BellSound());
    GameObject& titleHolder = pieces::MakeHolder(panel, "TitleHolder", {0, -260});
    GameObject& title = pieces::MakeHolder(titleHolder, "Title", {0, 0});
    MakeArabic(title, "Text", "مبروك! كسبت جوهرة", {0, 0}, {960, 140}, 92, pieces::kGold,
               engine::TextAnchor::MiddleCenter)
        .bold = true;
    GameObject& descHolder = pieces::MakeHolder(panel, "DescHolder", {0, -420});
    GameObject& desc = pieces::MakeHolder(descHolder, "Desc", {0, 0});
    MakeArabic(desc, "Text", "الجوهرة بتفتح أي أغنية مقفولة. دوس في أي حتة عشان تكمل", {0, 0},
               {860, 180}, 50, pieces::kLabel, engine::TextAnchor::MiddleCenter, true);

    // The inner pieces are handed over, not their holders: sliding a holder would lose the resting
    // place it keeps.
    win->gem = gem;
    win->shine = shine;
    win->title = title;
    win->desc = desc;
    win->gemPanel = gemsPopup;
    panel.SetActive(false);
    return *win;
}

InfoPopup& BuildInfoPopup(GameObject& canvas) {
    GameObject* card = nullptr;
    // MakePopup returns the popup and hands back its card through the last argument. The card is
    // dereferenced below without a check, so this call has to come first.
    GameObject& popup = MakePopup(canvas, "InfoPopup", {860, 720}, &card);
    auto* info = popup.AddComponent<InfoPopup>();
    // Heights are measured from the middle of the 720 high card: the title spans 185 to 295, the
    // description -140 to 160, the button -315 to -185. Nothing overlaps, but a taller description
    // soon would.
    RightToLeftText& title = MakeArabic(*card, "Title", "", {0, 240}, {740, 110}, 70, pieces::kGold,
                                        engine::TextAnchor::MiddleCenter);
    title.bold = true;
    info->titleTMP = title;
    info->descriptionTMP = MakeArabic(*card, "Description", "", {0, 10}, {740, 300}, 50,
                                      Color::White(), engine::TextAnchor::MiddleCenter, true);
    engine::Button& ok =
        kit::MakeButton(*card, "OkButton", "تمام", {0, -250}, {360, 130}, kTeal, kInk);
    // The whole popup is passed, not just the card, so both go away together.
    kit::ShrinksAway(ok, popup);
    // Each entry pairs a title with its text. The seven days and the 30 days are plain words here,
    // so a change to those periods must be repeated in these texts.
    info->infoMessages = {
        {"الإحصائيات", "دي أرقامك من كل الأغاني اللي خلصتها: الضربات، السرعة، الدقة، والكومبو"},
        {"الملك", "رقم الملك بيجمع وقت لعبك ونسبة ضرباتك ودقتك. كل ما تلعب أكتر وأدق يعلى"},
        {"المهمات", "خلص المهمات قبل ما مدتها تخلص وخد جوايز: عملات وأرواح وجواهر واشتراك دهبي"},
        {"الاشتراك الدهبي", "سبع أيام كل الأغاني مفتوحة من غير ما تدفع"},
        {"الجوهرة", "كل ٣٠ يوم بتاخد جوهرة هدية، والجوهرة بتفتح أغنية مقفولة على طول"},
    };
    return *info;
}

}  // namespace scenes

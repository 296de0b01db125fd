// The tutorial: a card per page on a dark stage, sliding in from the left (where the next page of
// an Arabic book lies), the page dots under the cards and the next button at the foot.
#include "game/scenes/tutorial_panel.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/intro_panel.h"
#include "game/ui/right_to_left_text.h"
#include "game/ui/selectable_tint.h"
#include "game/ui/tutorial.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

using palette::kTutorialStage;
// Also the paint that hides parts of the signal on the third page, so it has to stay the colour of
// the card itself.
const Color kCardColor = Color::Rgb(38, 26, 76);
using palette::kCyan;
using palette::kGreen;
using palette::kInk;
using palette::kPink;
const Color kRed = Color::Rgb(255, 70, 90);
const Color kBody = Color::Rgb(225, 215, 245);

constexpr float kPageY = 100;       // the card's resting height; the tutorial moves pages to it
// The widest piece of a page, its glow, reaches 500 to the right of the page's centre, so a
// waiting page ends at x -1000, well beyond the canvas edge at -540.
constexpr float kWaitingX = -1500;  // pages still to come wait off the stage to the left
constexpr Vec2 kCardSize = {920, 1280};

// A paragraph, right-aligned and broken into lines in reading order.
RightToLeftText& Paragraph(GameObject& parent, const std::string& name, const std::string& text,
                           Vec2 at, Vec2 size, float fontSize, Color color,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleRight) {
    // Size and style are in place before SetText runs, so whatever it works out from them uses the
    // final values.
    GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {at.x, at.y};
    obj.transform.size = size;
    auto* widget = obj.AddComponent<RightToLeftText>();
    widget->fontSize = fontSize;
    widget->color = color;
    widget->alignment = alignment;
    widget->lineSpacing = 1.15f;
    widget->SetText(text);
    return *widget;
}

// The button plays the sound on its own object when pressed.
void ClickSound(engine::Button& button) {
    // Looks the AudioSource up at each press, so the sound may be added before or after this call,
    // and a button without one stays silent. The captured reference is tested first, in case the
    // object is gone.
    button.onClick.AddListener([b = engine::Ref<GameObject>(button.gameObject())] {
        if (b)
            if (auto* sound = b->GetComponent<engine::AudioSource>()) sound->Play();
    });
}

GameObject& Page(GameObject& tutorial, int index, const char* title) {
    // Page 0 starts in its resting place and the others wait to the left at the same height, so
    // bringing one in is a move along x. The pieces are children of the holder and travel with it.
    GameObject& page = pieces::MakeHolder(tutorial, "Page" + std::to_string(index),
                                          {index == 0 ? 0 : kWaitingX, kPageY});
    // Eight units larger than the card and made before it, so only a border of 4 shows on each
    // side.
    kit::MakeShape(page, "Rim", Sprite::Shape::RoundedRect, {0, 0},
                   {kCardSize.x + 8, kCardSize.y + 8}, Color::Rgb(255, 64, 160, 90));
    kit::MakeShape(page, "Card", Sprite::Shape::RoundedRect, {0, 0}, kCardSize, kCardColor);
    kit::MakeShape(page, "Glow", Sprite::Shape::Glow, {0, 420}, {1000, 600},
                   Color::Rgb(255, 64, 160, 50));
    kit::MakeLabel(page, "Title", title, {0, 540}, {820, 130}, 84, Color::White());
    return page;
}

// Icons of the first page, each in a round tile 180 across.
GameObject& IconTile(GameObject& row, Color tint) {
    GameObject& tile = kit::MakeShape(row, "Icon", Sprite::Shape::Circle, {320, 0}, {180, 180},
                                      Color::Rgb(20, 12, 44));
    Color ring = tint;
    // Alpha is a fraction here, whereas Color::Rgb takes it from 0 to 255; 0.25 is about 64 there.
    // The disc is as large as the tile, so the tint washes over all of it instead of drawing an
    // outline.
    ring.a = 0.25f;
    kit::MakeShape(tile, "Ring", Sprite::Shape::Circle, {0, 0}, {180, 180}, ring);
    return tile;
}

// Note and finger are both centred on the line, the moment to tap. The finger comes last and is
// see-through, so the note shows under it.
void TapIcon(GameObject& tile) {
    kit::MakeShape(tile, "Line", Sprite::Shape::RoundedRect, {0, -30}, {130, 8}, Color::White());
    kit::MakeShape(tile, "Note", Sprite::Shape::RoundedRect, {0, -30}, {100, 44}, kPink);
    kit::MakeShape(tile, "Finger", Sprite::Shape::Circle, {0, -30}, {70, 70},
                   Color::Rgb(255, 255, 255, 90));
}

// The long note runs from y -55 to 65: its foot is on the line at -45, under the finger, and the
// rest is still to come.
void HoldIcon(GameObject& tile) {
    kit::MakeShape(tile, "Line", Sprite::Shape::RoundedRect, {0, -45}, {130, 8}, Color::White());
    kit::MakeShape(tile, "Note", Sprite::Shape::RoundedRect, {0, 5}, {60, 120}, kCyan);
    kit::MakeShape(tile, "Finger", Sprite::Shape::Circle, {0, -45}, {70, 70},
                   Color::Rgb(255, 255, 255, 90));
}

void CoinIcon(GameObject& tile) {
    // The face of 66 on the coin of 100 leaves a gold rim 17 wide.
    kit::MakeShape(tile, "Coin", Sprite::Shape::Circle, {0, 0}, {100, 100}, pieces::kGold);
    kit::MakeShape(tile, "Face", Sprite::Shape::Circle, {0, 0}, {66, 66}, Color::Rgb(235, 160, 30));
    kit::MakeShape(tile, "Shine", Sprite::Shape::Circle, {-18, 18}, {18, 18},
                   Color::Rgb(255, 246, 210));
}

// Two round lobes over a square turned on its corner.
void HeartIcon(GameObject& tile) {
    // Turned by 45 degrees, the square reaches about 51 units from its centre, so its lowest
    // corner, the heart's tip, is near y -63. The lobes cover its upper sides, and one shared red
    // hides the seams.
    GameObject& point =
        kit::MakeShape(tile, "Point", Sprite::Shape::Square, {0, -12}, {72, 72}, kRed);
    point.transform.localRotation = 45;
    kit::MakeShape(tile, "Left", Sprite::Shape::Circle, {-25, 20}, {64, 64}, kRed);
    kit::MakeShape(tile, "Right", Sprite::Shape::Circle, {25, 20}, {64, 64}, kRed);
}

void HowToPlay(GameObject& page) {
    struct Row {
        const char* name;
        Color tint;
        void (*icon)(GameObject&);
        const char* text;
    };
    // Each row keeps its name, tint, drawing function and text together, so rows can be reordered
    // here alone. The icon functions get the finished tile and add their shapes on top.
    const Row rows[4] = {
        {"Tap", kPink, TapIcon,
         "النوت بينزل في أربع حارات، ولما النوتة توصل للخط اللي تحت دوس عليها."},
        {"Hold", kCyan, HoldIcon, "النوتة الطويلة: دوس عليها وسيب صباعك مكانه لحد ما تخلص."},
        {"Coins", pieces::kGold, CoinIcon,
         "لِم العملات اللي بتنزل في الحارات، وافتح بيها أغاني جديدة."},
        {"Lives", kRed, HeartIcon,
         "لو خسرت أغنية وسيبتها أو عدتها بتروح منك روح، والأرواح بترجع مع الوقت."},
    };
    for (int k = 0; k < 4; ++k) {
        // Rows stand at y 320, 80, -160 and -400. A fifth would be centred at -640, on the card's
        // lower edge, so another row needs a smaller step.
        GameObject& row = pieces::MakeHolder(page, rows[k].name, {0, 320 - 240.0f * k});
        rows[k].icon(IconTile(row, rows[k].tint));
        // The text's box ends at x 200 and the icon's tile begins at 230, which keeps 30 units
        // between them.
        Paragraph(row, "Text", rows[k].text, {-100, 0}, {600, 200}, 44, kBody);
    }
}

// A yes/no page: the question, a line under it, and the two answers side by side, yes on the right
// where reading starts. A white ring marks the answer given.
void Question(GameObject& page, Tutorial& tutorial, const char* question, const char* note,
              void (Tutorial::*yes)(), void (Tutorial::*no)(), engine::Ref<GameObject>& yesMark,
              engine::Ref<GameObject>& noMark) {
    Paragraph(page, "Question", question, {0, -20}, {800, 200}, 68, Color::White(),
              engine::TextAnchor::MiddleCenter);
    Paragraph(page, "Note", note, {0, -170}, {780, 120}, 42, pieces::kLabel,
              engine::TextAnchor::MiddleCenter);
    // Holds where each answer's mark is to be stored and which method it calls, so one loop can
    // build both buttons and fill the caller's two fields.
    struct Answer {
        const char* name;
        const char* caption;
        float x;
        Color color;
        void (Tutorial::*choose)();
        engine::Ref<GameObject>* mark;
    };
    const Answer answers[2] = {{"Yes", "أيوه", 190, kGreen, yes, &yesMark},
                               {"No", "لأ", -190, kPink, no, &noMark}};
    for (const Answer& a : answers) {
        GameObject& holder = pieces::MakeHolder(page, std::string(a.name) + "Holder", {a.x, -400});
        // A full rounded shape, 30 units larger than the button each way. Being made first it lies
        // under the button, and only a ring 15 wide remains visible.
        GameObject& mark = kit::MakeShape(holder, "Chosen", Sprite::Shape::RoundedRect, {0, 0},
                                          {330, 170}, Color::White());
        // Neither answer is marked at the start; the tutorial receives the marks through the
        // caller's references.
        mark.SetActive(false);
        *a.mark = &mark;
        engine::Button& button = kit::MakeButton(holder, a.name + std::string("Button"), a.caption,
                                                 {0, 0}, {300, 140}, a.color, kInk);
        // Each button gets two listeners, the answer first and then the sound.
        button.onClick.AddListener(&tutorial, a.choose);
        pieces::AddSound(button.gameObject(), pieces::TickSound());
        ClickSound(button);
    }
}

void AgeIllustration(GameObject& page) {
    kit::MakeShape(page, "Badge", Sprite::Shape::Circle, {0, 300}, {300, 300},
                   Color::Rgb(20, 12, 44));
    // As large as the badge and mostly transparent, so it tints the whole badge.
    kit::MakeShape(page, "BadgeRing", Sprite::Shape::Circle, {0, 300}, {300, 300},
                   Color::Rgb(40, 200, 255, 60));
    kit::MakeLabel(page, "BadgeText", "١٣+", {0, 300}, {280, 200}, 120, kCyan);
}

// Rings of a signal spreading upwards from a dot, their lower halves hidden by the card.
void NetIllustration(GameObject& page) {
    GameObject& signal = pieces::MakeHolder(page, "Signal", {0, 220});
    // The sizes have to run from large to small, since each pair of discs is painted over the one
    // before. The gap disc is 44 smaller than its ring, which leaves a band 22 wide: ring 340 is
    // hollow up to 296, and the next ring of 240 fits inside it.
    const float sizes[3] = {340, 240, 140};
    for (int k = 0; k < 3; ++k) {
        kit::MakeShape(signal, "Ring" + std::to_string(k), Sprite::Shape::Circle, {0, 0},
                       {sizes[k], sizes[k]}, kGreen);
        kit::MakeShape(signal, "Gap" + std::to_string(k), Sprite::Shape::Circle, {0, 0},
                       {sizes[k] - 44, sizes[k] - 44}, kCardColor);
    }
    // Its top edge is at y 0, the rings' centre, and at 400 by 200 it covers the whole lower half
    // of the largest ring, 340 wide and 170 deep.
    kit::MakeShape(signal, "Cover", Sprite::Shape::Square, {0, -100}, {400, 200}, kCardColor);
    // Made after the cover, which would otherwise hide the part of the dot below y 0.
    kit::MakeShape(signal, "Dot", Sprite::Shape::Circle, {0, 10}, {60, 60}, kGreen);
}

// Holds no button: the one that ends the tutorial belongs to the root and does not slide with the
// page.
void LastPage(GameObject& page) {
    kit::MakeShape(page, "StarGlow", Sprite::Shape::Glow, {0, 240}, {700, 700},
                   Color::Rgb(255, 205, 60, 120));
    pieces::MakeStar(page, "Star", {0, 240}, 200, pieces::kGold);
    Paragraph(page, "Text", "كده إنت عارف كل حاجة! اختار أغنية من القايمة ووَرّينا شطارتك.",
              {0, -200}, {780, 260}, 56, kBody, engine::TextAnchor::MiddleCenter);
}

}  // namespace

GameObject& BuildTutorial(GameObject& parent, IntroPanel& intro) {
    GameObject& root = parent.world().CreateObject("Tutorial", &parent);
    root.transform.size = kit::kScreenFill;
    // The stage is an image on the root itself, so it shows and hides with the tutorial.
    auto* stage = root.AddComponent<engine::Image>();
    stage->sprite = Sprite::Builtin(Sprite::Shape::Square);
    stage->color = kTutorialStage;  // takes every touch: the intro behind waits
    auto* tutorial = root.AddComponent<Tutorial>();
    // Has to be filled before the pages are made, as they take their titles from it, and the
    // number of dots comes from its length. A fifth title would add a dot but no page: the pages
    // are built one by one below.
    tutorial->titles = {"إزاي تلعب؟", "سؤال صغير", "وسؤال كمان", "جاهز؟"};
    tutorial->sound = &pieces::AddSound(root, pieces::SwishSound());

    // The number given to Page is also the index of its title and of its dot.
    HowToPlay(Page(root, 0, tutorial->titles[0].c_str()));
    GameObject& age = Page(root, 1, tutorial->titles[1].c_str());
    AgeIllustration(age);
    Question(age, *tutorial, "عندك ١٣ سنة أو أكتر؟", "قول بصراحة، مفيش إجابة غلط.",
             &Tutorial::AgeYes, &Tutorial::AgeNo, tutorial->ageYesMark, tutorial->ageNoMark);
    GameObject& net = Page(root, 2, tutorial->titles[2].c_str());
    NetIllustration(net);
    Question(net, *tutorial, "بتلعب عادةً وإنت فاتح النت؟",
             "فيه أغاني بتتحمّل من النت أول مرة تلعبها.", &Tutorial::NetYes, &Tutorial::NetNo,
             tutorial->netYesMark, tutorial->netNoMark);
    LastPage(Page(root, 3, tutorial->titles[3].c_str()));

    // The dots read from the right: the first page's dot is the right-most.
    GameObject& dots = pieces::MakeHolder(root, "Dots", {0, -640});
    const int pages = static_cast<int>(tutorial->titles.size());
    for (int k = 0; k < pages; ++k) {
        // Centres the row: with four pages the dots are at x 112.5, 37.5, -37.5 and -112.5.
        // Dividing by 2.0f matters, as whole-number division would turn 1.5 into 1 and shift the
        // row.
        const float x = 75.0f * ((pages - 1) / 2.0f - k);
        kit::MakeShape(dots, "Dim" + std::to_string(k), Sprite::Shape::Circle, {x, 0}, {26, 26},
                       Color::Rgb(255, 255, 255, 60));
    }
    // A second loop, so that the lit dots are made after the dim ones and lie over them. Each lit
    // dot is 56 wide and hides the dim one of 26 in the same place.
    for (int k = 0; k < pages; ++k) {
        const float x = 75.0f * ((pages - 1) / 2.0f - k);
        GameObject& dot = kit::MakeShape(dots, "Dot" + std::to_string(k),
                                         Sprite::Shape::RoundedRect, {x, 0}, {56, 26}, kPink);
        dot.SetActive(k == 0);
        // Pushed in page order, so that dots[k] belongs to page k; only the first starts lit.
        tutorial->dots.push_back(&dot);
    }

    engine::Button& next =
        kit::MakeButton(root, "NextButton", "التالي", {0, -800}, {560, 160}, kPink, Color::White());
    next.gameObject().AddComponent<engine::CanvasGroup>();
    next.gameObject().AddComponent<SelectableTint>();
    next.onClick.AddListener(tutorial, &Tutorial::OnNextButton);
    // The tutorial gets both the object, which can be hidden, and the Button on it.
    tutorial->nextButton = &next.gameObject();
    tutorial->nxtBtn = &next;

    // Takes the same place and size as the next button, so the two must not show together; this
    // one starts hidden.
    engine::Button& finish = kit::MakeButton(root, "FinishButton", "يلا بينا!", {0, -800},
                                             {560, 160}, pieces::kGold, kInk);
    pieces::AddSound(finish.gameObject(), pieces::BellSound());
    // Added before the intro's listener, so the sound is asked for first.
    ClickSound(finish);
    finish.onClick.AddListener(&intro, &IntroPanel::OnFinishButton);
    finish.gameObject().SetActive(false);
    tutorial->finishButton = &finish.gameObject();
    // The root is returned still active; hiding or showing it is up to the caller.
    return root;
}

}  // namespace scenes

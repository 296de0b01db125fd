// The intro scene: the game's logo over a stage of four faint lanes, the play and options buttons,
// and the quit button at the foot; the first-run tutorial and the options popup wait in front.
// The music level remembered in the options is applied as the scene wakes.
#include <string>

#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/profile/loader.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/options_panel.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/tutorial_panel.h"
#include "game/scenes/update_popup.h"
#include "game/ui/animated_branding.h"
#include "game/ui/application_settings.h"
#include "game/ui/avoid_duplicate_event_sys.h"
#include "game/ui/intro_panel.h"
#include "game/ui/options_popup.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

const Color kNight = Color::Rgb(24, 16, 48);
using palette::kPink;
const Color kLaneColors[4] = {Color::Rgb(255, 64, 160), Color::Rgb(40, 200, 255),
                              Color::Rgb(255, 200, 40), Color::Rgb(80, 230, 120)};

// The stage behind the logo: two glows and four lanes with a few notes resting in them.
GameObject& Background(GameObject& panel) {
    GameObject& bg = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0},
                                    kit::kScreenFill, kNight);
    kit::MakeShape(bg, "GlowTop", Sprite::Shape::Glow, {-260, 620}, {1300, 1300},
                   Color::Rgb(214, 52, 140, 150));
    kit::MakeShape(bg, "GlowBottom", Sprite::Shape::Glow, {300, -700}, {1400, 1400},
                   Color::Rgb(40, 170, 220, 120));
    // The notes fall above the logo and rest near the hit line, clear of the logo and the buttons.
    const float noteY[4][2] = {{880, -700}, {760, -660}, {930, -720}, {820, -680}};
    for (int k = 0; k < 4; ++k) {
        const float x = -390 + 260.0f * k;
        Color lane = kLaneColors[k];
        lane.a = 0.05f;
        kit::MakeShape(bg, "Lane" + std::to_string(k), Sprite::Shape::RoundedRect, {x, 0},
                       {200, 2100}, lane);
        for (int n = 0; n < 2; ++n) {
            Color note = kLaneColors[k];
            note.a = 0.22f;
            kit::MakeShape(bg, "Note" + std::to_string(k) + std::to_string(n),
                           Sprite::Shape::RoundedRect, {x, noteY[k][n]}, {170, 70}, note);
        }
    }
    kit::MakeShape(bg, "HitLine", Sprite::Shape::RoundedRect, {0, -700}, {1080, 8},
                   Color::Rgb(255, 255, 255, 30));
    return bg;
}

// A menu button in its row: the holder stays, the button slides within it and its caption flies
// in from the left with a bell.
engine::Button& MenuButton(GameObject& panel, IntroPanel& intro, const std::string& name,
                           const char* caption, float y, Vec2 size, Color color,
                           Color captionColor) {
    GameObject& row = pieces::MakeHolder(panel, name + "Holder", {0, y});
    engine::Button& button = kit::MakeButton(row, name, caption, {0, 0}, size, color, captionColor);
    GameObject& label = *button.gameObject().Find("Label");
    pieces::AddSound(label, pieces::BellSound(), 0.5f);
    intro.btns.push_back(&button.gameObject());
    intro.btnTxts.push_back(&label);
    intro.btnsAlpha.push_back(button.gameObject().AddComponent<engine::CanvasGroup>());
    return button;
}

}  // namespace

void BuildIntroScene(engine::World& world) {
    // The one profile and the one progress store of the run: the loader makes the profile from its
    // template on the first visit only; a second progress store gives way to the first.
    engine::GameObject& profileTemplate = world.CreateTemplate("Player");
    profileTemplate.AddComponent<Player>();
    world.CreateObject("Loader").AddComponent<Loader>()->player = &profileTemplate;
    world.CreateObject("ProgressManager").AddComponent<ProgressManager>();
    world.CreateObject("ApplicationSettings").AddComponent<ApplicationSettings>();
    world.CreateObject("EventSystem").AddComponent<AvoidDuplicateEventSys>();

    GameObject& canvas = kit::MakeCanvas(world);
    GameObject& panel = world.CreateObject("IntroPanel", &canvas);
    panel.transform.size = {1080, 1920};
    auto* intro = panel.AddComponent<IntroPanel>();
    intro->BGAlpha = Background(panel).AddComponent<engine::CanvasGroup>();

    GameObject& logo =
        kit::MakeShape(panel, "Logo", Sprite::Shape::Square, {0, 300}, {1040, 810}, Color::White());
    auto* logoImage = logo.GetComponent<engine::Image>();
    logoImage->sprite = engine::Resources::LoadSprite("Sprites/Logo/logo");
    logoImage->preserveAspect = true;
    intro->logoPlus = engine::Resources::LoadSprite("Sprites/Logo/logo_gold");
    pieces::AddSound(logo, pieces::DrumSound(), 0.8f);
    intro->logo = &logo;
    intro->logoAlpha = logo.AddComponent<engine::CanvasGroup>();

    engine::Button& start = MenuButton(panel, *intro, "StartButton", "يلا نلعب", -250, {660, 180},
                                       kPink, Color::White());
    start.onClick.AddListener(intro, &IntroPanel::StartGame);
    engine::Button& options = MenuButton(panel, *intro, "OptionsButton", "الإعدادات", -470,
                                         {660, 150}, Color::Rgb(255, 255, 255, 40), Color::White());
    options.onClick.AddListener(intro, &IntroPanel::Options);

    // The slogans between the buttons and the quit button: two lines that slide in behind a
    // coloured shine, with faint echoes trailing them.
    GameObject& slogan = pieces::MakeHolder(panel, "Slogan", {0, -665});
    slogan.SetActive(false);
    GameObject& shine = kit::MakeShape(slogan, "Shine", Sprite::Shape::Glow, {-350, -150},
                                       {520, 220}, Color::Rgb(255, 64, 160, 150));
    auto line = [&](const char* name, const char* text, engine::Vec2 at,
                    float size) -> GameObject& {
        GameObject& obj = kit::MakeLabel(slogan, name, text, at, {1000, 90}, size, Color::White());
        GameObject* parent = &obj;
        for (int i = 1; i <= 5; ++i) {  // each echo is the first child of the one before
            GameObject& echo =
                kit::MakeLabel(*parent, std::string(name) + "Echo" + std::to_string(i), text,
                               {0, 0}, {1000, 90}, size, Color::Rgb(255, 120, 200, 60 - 10 * i));
            parent = &echo;
        }
        return obj;
    };
    GameObject& first = line("Line1", "العب على المزيكا", {-800, 50}, 54);
    GameObject& second = line("Line2", "ودوس على النغمة", {-900, -50}, 42);
    auto* branding = slogan.AddComponent<AnimatedBranding>();
    branding->one = {"العب على المزيكا", "اكسب التلات نجوم", "إيدك على الإيقاع",
                     "كل يوم أغنية جديدة"};
    branding->two = {"ودوس على النغمة", "وافتح أغاني أكتر", "ومتسيبش ولا نوتة", "وجوايز مستنياك"};
    branding->colors = {Color::Rgb(255, 64, 160, 150), Color::Rgb(60, 200, 255, 150),
                        Color::Rgb(255, 200, 40, 150), Color::Rgb(90, 230, 130, 150)};
    branding->text1Obj = &first;
    branding->text2Obj = &second;
    branding->shine = &shine;
    branding->stay = 2.5f;
    branding->durationUp = 0.5f;
    branding->durationDown = 0.6f;
    branding->durationPlanet = 0.7f;
    branding->downDelay = 0.1f;
    branding->refresh = 0.3f;
    slogan.SetActive(true);

    // A page offers no way out: its tab is closed like any other.
    if (engine::Application::canQuit()) {
        engine::Button& quit = kit::MakeButton(panel, "QuitButton", "خروج", {0, -865}, {300, 110},
                                               Color::Rgb(10, 6, 24, 160), pieces::kLabel);
        quit.onClick.AddListener(intro, &IntroPanel::QuitGame);
        intro->quitBtn = quit.gameObject().AddComponent<engine::CanvasGroup>();
    }

    GameObject& tutorial = BuildTutorial(panel, *intro);
    intro->tutorial = &tutorial;
    tutorial.SetActive(false);

    // The music level is set from the start, the popup's slider only shows and changes it.
    intro->optionsPopup = &BuildOptionsPopup(canvas, panel).gameObject();
    // Over everything: another version of the game, checked once per launch.
    BuildUpdatePopup(canvas);
}

}  // namespace scenes

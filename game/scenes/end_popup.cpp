// The end-of-song popup: on a dark backdrop, the song's card (its name and its artists' pictures)
// under a row of three stars, and the results card (the hit percentage in a ring, then hits, best
// combo and accuracy) with the share, replay and menu buttons along its foot; the favourite and
// exit buttons sit at the top corners. Every piece rests in its holder; the popup slides it in.
#include "game/scenes/end_popup.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/resources.h"
#include "engine/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/scoring/tween_end_game.h"
#include "game/ui/fav_button.h"
#include "game/ui/right_to_left_text.h"
#include "game/ui/tween_punch.h"
#include "game/ui/wave_tween.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

using palette::kInk;
using pieces::kCard;
using pieces::kGold;
using pieces::kLabel;
constexpr int kArtistSlots = 4;
// The screen's grid, in canvas units: a header row (stars between the favourite and close
// buttons) at the top, the song's card under it and the results card in the lower half, each
// card with the same inner margin.
constexpr float kRadialX = -250;
constexpr float kRingY = 100;     // the hit-percentage ring, in the results card
constexpr float kRingSize = 340;  // its outer diameter
constexpr float kResultsHeight = 800;
constexpr float kStarRadius = 62;
constexpr float kCornerButton = 116;  // 44 CSS pixels on a 412 pixel wide phone: a thumb's least
constexpr float kPunchSeconds = 0.6f;

// A punch that waits, switched off, until the popup's count or star lands on its object.
void AddLandingPunch(GameObject& obj) {
    auto* punch = obj.AddComponent<TweenPunch>();
    punch->tweenTime = kPunchSeconds;
    punch->destroy = false;
    punch->enabled = false;
}

// A statistic row: the label on the right, its number on the left. The row waits off the card to
// the right.
GameObject& StatRow(GameObject& card, const std::string& name, const char* label, float y,
                    engine::Ref<engine::Text>& number) {
    GameObject& row = pieces::MakeHolder(card, name + "Row", {0, y});
    GameObject& title = pieces::MakeHolder(row, name + "Title", {900, 0});
    kit::MakeLabel(title, "Label", label, {95, 0}, {230, 90}, 46, kLabel);
    engine::Text& value =
        pieces::MakeText(title, "Value", {-115, 0}, {170, 100}, 66, Color::White());
    value.text = "٠";
    number = &value;
    return title;
}

engine::Button& Button(GameObject& parent, const std::string& name, const char* label, Vec2 at,
                       Vec2 size, Color color) {
    return kit::MakeButton(parent, name, label, at, size, color, kInk);
}

}  // namespace

TweenEndGame& BuildEndGamePopup(GameObject& canvas, std::shared_ptr<const LevelsDatabase> levels,
                                std::shared_ptr<const ArtistsDatabase> artists) {
    engine::World& world = canvas.world();
    GameObject& popup = world.CreateObject("EndGamePopup", &canvas);
    popup.transform.size = {1080, 1920};
    auto* end = popup.AddComponent<TweenEndGame>();
    end->levelsDB = std::move(levels);
    end->artistsDB = std::move(artists);
    end->Colors = {Color::Rgb(255, 64, 160), Color::Rgb(40, 200, 255), Color::Rgb(255, 200, 40),
                   Color::Rgb(80, 230, 120)};
    end->sound = &pieces::AddSound(popup, pieces::BellSound());

    // The stage's night city, darkened, behind the cards: opaque, so nothing of the song shows.
    GameObject& backdrop = kit::MakeShape(popup, "Background", Sprite::Shape::Square, {0, 0},
                                          {1080, 1920}, Color::Rgb(120, 110, 150));
    kit::FollowScreen(backdrop, engine::ScreenAnchor::Follow::Cover);
    backdrop.GetComponent<engine::Image>()->sprite =
        engine::Resources::LoadSprite("Sprites/Game/stage");
    backdrop.GetComponent<engine::Image>()->raycastTarget =
        true;  // the stage behind takes no touch
    end->bgImage = backdrop.AddComponent<engine::CanvasGroup>();
    end->backPanel = &kit::MakeShape(popup, "BackPanel", Sprite::Shape::Glow, {0, 300},
                                     {1400, 1300}, Color::Rgb(120, 40, 200, 110));

    // The song's card: its name, and a band with one slot per artist (at most four).
    GameObject& picture = pieces::MakeHolder(popup, "Picture", {0, 400});
    kit::MakeShape(picture, "Frame", Sprite::Shape::RoundedRect, {0, -30}, {960, 440}, kCard);
    auto* title = pieces::MakeHolder(picture, "Title", {0, 100}).AddComponent<RightToLeftText>();
    title->gameObject().transform.size = {880, 120};
    title->fontSize = 84;
    title->bold = true;
    title->wrap = false;
    title->alignment = engine::TextAnchor::MiddleCenter;
    end->title = title;
    GameObject& artistsHolder = pieces::MakeHolder(picture, "ArtistsHolder", {0, 280});
    GameObject& band = pieces::MakeHolder(artistsHolder, "Artists", {0, -700});
    kit::MakeShape(band, "Band", Sprite::Shape::RoundedRect, {0, -100}, {900, 210},
                   Color::Rgb(255, 255, 255, 25));
    end->pics.push_back(&band);
    for (int k = 1; k <= kArtistSlots; ++k) {
        // Waiting behind the results card, out of sight, until it rises into the band.
        GameObject& slot = kit::MakeShape(band, "Slot" + std::to_string(k), Sprite::Shape::Circle,
                                          {0, -520}, {190, 190}, Color::White());
        slot.GetComponent<engine::Image>()->preserveAspect = true;
        pieces::AddSound(slot, pieces::SwishSound(), 0.4f);
        end->pics.push_back(&slot);
    }

    // Three stars, the first on the right where reading starts; each over its unlit place.
    GameObject& starsHolder = pieces::MakeHolder(popup, "StarsHolder", {0, 700});
    const Vec2 starAt[3] = {{140, 0}, {0, 20}, {-140, 0}};
    // The menu's star pictures (content/ui_sprites.py): the unlit one under each lit one.
    auto starPicture = [&](const std::string& name, Vec2 at, const char* sprite) -> GameObject& {
        GameObject& star = kit::MakeShape(starsHolder, name, Sprite::Shape::Square, at,
                                          {2.1f * kStarRadius, 2.1f * kStarRadius}, Color::White());
        auto* image = star.GetComponent<engine::Image>();
        image->sprite = engine::Resources::LoadSprite(std::string("Sprites/UI/") + sprite);
        image->preserveAspect = true;
        return star;
    };
    for (int k = 0; k < 3; ++k) starPicture("StarBack" + std::to_string(k), starAt[k], "star_off");
    // Sparkles crowning the row, larger towards the middle: each one's place in the wave sets
    // its size (a step larger every ten).
    const struct {
        Vec2 at;
        int wave;
    } sparkles[] = {
        {{215, 70}, 0}, {{120, 118}, 10}, {{0, 150}, 25}, {{-120, 118}, 10}, {{-215, 70}, 0}};
    for (const auto& s : sparkles) {
        GameObject& sparkle = kit::MakeShape(starsHolder, "Sparkle", Sprite::Shape::Square, s.at,
                                             {34, 34}, Color::Rgb(255, 236, 170));
        sparkle.GetComponent<engine::Image>()->sprite =
            engine::Resources::LoadSprite("Sprites/UI/sparkle");
        sparkle.AddComponent<WaveTween>()->i = s.wave;
    }
    for (int k = 0; k < 3; ++k) {
        GameObject& star = starPicture("Star" + std::to_string(k), starAt[k], "star_on");
        AddLandingPunch(star);
        star.SetActive(false);
        end->stars.push_back(&star);
    }
    end->starsHolder = &starsHolder;

    // The results card; its counting sound ticks while the ring fills.
    GameObject& bottom = kit::MakeShape(popup, "ButtomBG", Sprite::Shape::RoundedRect, {0, -360},
                                        {960, kResultsHeight}, kCard);
    pieces::AddSound(bottom, pieces::TickSound(), 0.5f);
    end->buttomBG = &bottom;
    kit::MakeShape(bottom, "RadialBack", Sprite::Shape::Circle, {kRadialX, kRingY},
                   {kRingSize, kRingSize}, Color::Rgb(255, 255, 255, 30));
    GameObject& radial = kit::MakeShape(bottom, "Radial", Sprite::Shape::Circle, {kRadialX, kRingY},
                                        {kRingSize, kRingSize}, kGold);
    auto* fill = radial.GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top
    fill->fillAmount = 0;
    end->radialFill = fill;
    kit::MakeShape(bottom, "RadialHole", Sprite::Shape::Circle, {kRadialX, kRingY},
                   {kRingSize - 76, kRingSize - 76}, kCard);
    engine::Text& total =
        pieces::MakeText(bottom, "TotalScore", {kRadialX, kRingY}, {240, 120}, 76, Color::White());
    total.text = "٠%";
    AddLandingPunch(total.gameObject());
    end->totalScoreText = &total;
    end->hitsScoreTitle = &StatRow(bottom, "Hits", "الضربات", kRingY + 125, end->hitsScoreText);
    end->comboScoreTitle = &StatRow(bottom, "Combo", "أحسن كومبو", kRingY, end->comboScoreText);
    end->accuracyScoreTitle =
        &StatRow(bottom, "Accuracy", "الدقة", kRingY - 125, end->accuracyScoreText);

    // Along the foot of the results card, where they rest once they have come in from below.
    engine::Button& share =
        Button(bottom, "ShareButton", "شير", {220, -300}, {190, 120}, Color::Rgb(40, 200, 255));
    // The share mark before the caption, at the start of the reading.
    share.gameObject().Find("Label")->transform.localPosition = {-22, 0, 0};
    kit::MakeShape(share.gameObject(), "Icon", Sprite::Shape::Square, {58, 0}, {46, 46}, kInk)
        .GetComponent<engine::Image>()
        ->sprite = engine::Resources::LoadSprite("Sprites/Game/share");
    pieces::AddSound(share.gameObject(), pieces::SwishSound());
    end->shareButton = &share.gameObject();
    engine::Button& replay =
        Button(bottom, "ReplayButton", "تاني", {0, -300}, {190, 120}, Color::Rgb(255, 200, 40));
    replay.onClick.AddListener(end, &TweenEndGame::RestartButton);
    end->replayButton = &replay.gameObject();
    engine::Button& menu =
        Button(bottom, "MenuButton", "القايمة", {-220, -300}, {190, 120}, Color::Rgb(80, 230, 120));
    menu.onClick.AddListener(end, &TweenEndGame::MenuButton);
    end->menuButton = &menu.gameObject();

    // The song's favourite mark: a heart on a soft disc, lit while the song is a favourite. It and
    // the exit button rest beside the stars, after coming down from above.
    GameObject& fav = kit::MakeShape(popup, "FavButton", Sprite::Shape::Circle, {-300, 700},
                                     {kCornerButton, kCornerButton}, Color::Rgb(255, 255, 255, 60));
    fav.GetComponent<engine::Image>()->raycastTarget = true;
    GameObject& heart =
        kit::MakeShape(fav, "Heart", Sprite::Shape::Square, {0, 0}, {72, 72}, Color::White());
    heart.GetComponent<engine::Image>()->preserveAspect = true;
    auto* mark = heart.AddComponent<FavButton>();
    mark->FavOn = engine::Resources::LoadSprite("Sprites/UI/fav_on");
    mark->FavOff = engine::Resources::LoadSprite("Sprites/UI/fav_off");
    mark->click = &pieces::AddSound(heart, pieces::BellSound());
    fav.AddComponent<engine::Button>()->onClick.AddListener(mark, &FavButton::AddToFavorite);
    end->favButton = &fav;
    engine::Button& exit =
        kit::MakeButton(popup, "ExitButton", "", {300, 700}, {kCornerButton, kCornerButton},
                        Color::Rgb(255, 255, 255, 60), Color::White());
    exit.onClick.AddListener(end, &TweenEndGame::MenuButton);
    kit::MakeShape(exit.gameObject(), "Icon", Sprite::Shape::Square, {0, 0}, {64, 64},
                   Color::White())
        .GetComponent<engine::Image>()
        ->sprite = engine::Resources::LoadSprite("Sprites/Game/close");
    end->exitButton = &exit.gameObject();

    popup.SetActive(false);
    return *end;
}

}  // namespace scenes

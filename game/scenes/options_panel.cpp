// The options popup: an opaque card on a dimmed intro, one row per setting (its name on the right,
// where reading starts, its control on the left), the instructions and the two destructive actions
// below; the instructions come up as a sheet from the foot of the screen, and the destructive
// actions ask first in a dialog of their own. A further page of settings goes in as another sheet
// beside the instructions, opened by another button of the foot row, as the timing page is.
#include "game/scenes/options_panel.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/options_popup.h"
#include "game/ui/right_to_left_text.h"
#include "game/ui/sound_slider.h"
#include "game/ui/switch_graphic.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

const Color kCardColor = Color::Rgb(36, 24, 72);
const Color kRim = Color::Rgb(255, 64, 160, 110);
using palette::kInk;
const Color kRowLine = Color::Rgb(255, 255, 255, 28);
const Color kWell = Color::Rgb(20, 12, 44);
using palette::kCyan;
const Color kDanger = Color::Rgb(255, 70, 90);

constexpr Vec2 kCardSize = {960, 1480};
constexpr float kControlX = -230;  // the middle of the controls' column
constexpr float kLabelX = 200;     // the middle of the names' column
constexpr float kParkedY = -1380;  // sheets wait below the screen
// Sheets sit in a holder this far down, so an open sheet reaches from the screen's foot to just
// under the third row, and a parked one is wholly below the screen.
constexpr float kSheetHolderY = -130;
constexpr Vec2 kSheetSize = {1000, 1100};

// The button's own sound plays when it is pressed.
void ClickSound(engine::Button& button) {
    pieces::AddSound(button.gameObject(), pieces::TickSound());
    button.onClick.AddListener([b = engine::Ref<GameObject>(button.gameObject())] {
        if (b)
            if (auto* sound = b->GetComponent<engine::AudioSource>()) sound->Play();
    });
}

GameObject& Row(GameObject& card, const std::string& name, const char* label, float y) {
    GameObject& row = pieces::MakeHolder(card, name, {0, y});
    kit::MakeShape(row, "Line", Sprite::Shape::RoundedRect, {0, -65}, {860, 4}, kRowLine);
    GameObject& text =
        kit::MakeLabel(row, "Label", label, {kLabelX, 0}, {440, 110}, 52, Color::White());
    text.GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    return row;
}

// A round step button with a sign drawn in bars: "+" or "-".
engine::Button& StepButton(GameObject& row, const std::string& name, float x, bool plus) {
    GameObject& obj =
        kit::MakeShape(row, name, Sprite::Shape::Circle, {x, 0}, {120, 120}, pieces::kGold);
    obj.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(obj, "Bar", Sprite::Shape::RoundedRect, {0, 0}, {54, 14}, kInk);
    if (plus) kit::MakeShape(obj, "Stem", Sprite::Shape::RoundedRect, {0, 0}, {14, 54}, kInk);
    auto* button = obj.AddComponent<engine::Button>();
    ClickSound(*button);
    return *button;
}

// Minus on the right and plus on the left, as the music slider grows to the left; the value
// between.
engine::Text& Stepper(GameObject& row, OptionsPopup& popup, void (OptionsPopup::*down)(),
                      void (OptionsPopup::*up)(), const char* unit) {
    StepButton(row, "DecreaseButton", kControlX + 170, false).onClick.AddListener(&popup, down);
    StepButton(row, "IncreaseButton", kControlX - 170, true).onClick.AddListener(&popup, up);
    kit::MakeShape(row, "Well", Sprite::Shape::RoundedRect, {kControlX, 0}, {200, 96}, kWell);
    engine::Text& value = pieces::MakeText(row, "Value", {kControlX, unit ? 12.0f : 0.0f},
                                           {200, 80}, 54, pieces::kGold);
    if (unit) kit::MakeLabel(row, "Unit", unit, {kControlX, -28}, {200, 40}, 32, pieces::kLabel);
    return value;
}

engine::Toggle& Switch(GameObject& row) {
    GameObject& obj = kit::MakeShape(row, "Switch", Sprite::Shape::RoundedRect,
                                     {kControlX + 150, 0}, {160, 80}, Color::White());
    obj.GetComponent<engine::Image>()->raycastTarget = true;
    GameObject& knob =
        kit::MakeShape(obj, "Knob", Sprite::Shape::Circle, {0, 0}, {64, 64}, Color::White());
    auto* toggle = obj.AddComponent<engine::Toggle>();
    auto* look = obj.AddComponent<SwitchGraphic>();
    look->track = obj.GetComponent<engine::Image>();
    look->knob = &knob;
    return *toggle;
}

engine::Button& WideButton(GameObject& parent, const std::string& name, const char* caption,
                           Vec2 at, Vec2 size, Color color, Color captionColor) {
    engine::Button& button = kit::MakeButton(parent, name, caption, at, size, color, captionColor);
    button.gameObject().Find("Label")->GetComponent<engine::Text>()->fontSize = 48;
    ClickSound(button);
    return button;
}

// The popups' close button in the top left corner of `card` (centred in its parent), with a click.
engine::Button& CloseButton(GameObject& card) {
    engine::Button& button = kit::MakeCloseButton(card, {0, 0}, card.transform.size);
    ClickSound(button);
    return button;
}

RightToLeftText& Paragraph(GameObject& parent, const std::string& name, const std::string& text,
                           Vec2 at, Vec2 size, float fontSize, Color color) {
    GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {at.x, at.y};
    obj.transform.size = size;
    auto* widget = obj.AddComponent<RightToLeftText>();
    widget->fontSize = fontSize;
    widget->color = color;
    widget->lineSpacing = 1.15f;
    widget->SetText(text);
    return *widget;
}

// A sheet that comes up from the foot of the screen over the lower part of the card, with a
// handle on its top edge and its own close button. It waits, hidden, where it goes back to.
GameObject& Sheet(GameObject& popup, const std::string& name, const char* title,
                  Vec2 size = kSheetSize, float parkedY = kParkedY) {
    GameObject& holder = pieces::MakeHolder(popup, name + "Holder", {0, kSheetHolderY});
    GameObject& sheet = pieces::MakeHolder(holder, name, {0, parkedY});
    sheet.transform.size = size;
    kit::MakeShape(sheet, "Rim", Sprite::Shape::RoundedRect, {0, 0}, {size.x + 8, size.y + 8},
                   kRim);
    GameObject& card = kit::MakeShape(sheet, "Card", Sprite::Shape::RoundedRect, {0, 0}, size,
                                      Color::Rgb(46, 32, 92));
    card.GetComponent<engine::Image>()->raycastTarget = true;  // presses on the sheet stay on it
    const float top = size.y / 2;
    kit::MakeShape(sheet, "Handle", Sprite::Shape::RoundedRect, {0, top - 20}, {120, 12},
                   Color::Rgb(255, 255, 255, 80));
    kit::MakeLabel(sheet, "Title", title, {0, top - 100}, {700, 110}, 70, Color::White());
    sheet.SetActive(false);
    return sheet;
}

void Instructions(GameObject& popup, OptionsPopup& options) {
    GameObject& sheet = Sheet(popup, "InstructionsPanel", "طريقة اللعب");
    const char* const lines[4] = {
        "دوس على النوتة لما توصل للخط اللي تحت، وكل ما تدوس في وقتها بالظبط نتيجتك تبقى أحسن.",
        "النوتة الطويلة: دوس عليها وسيب صباعك لحد آخرها.",
        "العملات اللي بتنزل في الحارات بتفتح أغاني جديدة، والنجوم في آخر كل أغنية على حسب نتيجتك.",
        "لو فاتك نوت كتير الأغنية بتقف، ولو سيبتها أو عدتها بتروح منك روح.",
    };
    for (int k = 0; k < 4; ++k) {
        Paragraph(sheet, "Line" + std::to_string(k), lines[k], {0, 300 - 180.0f * k}, {860, 160},
                  40, Color::Rgb(225, 215, 245));
    }
    CloseButton(sheet).onClick.AddListener(&options, &OptionsPopup::CloseInstructions);
    WideButton(sheet, "DoneButton", "تمام، فهمت", {0, -420}, {560, 130}, kCyan, kInk)
        .onClick.AddListener(&options, &OptionsPopup::CloseInstructions);
    options.instructionsPanel = &sheet;
}

// The timing page: what to do (and then how it went) on top, the output it is for, the delay
// with its nudges, the bar's four beats lighting with the clicks, the pad to tap and the start.
void Calibration(GameObject& popup, OptionsPopup& options) {
    constexpr Vec2 kSize = {1000, 1560};
    GameObject& sheet =
        Sheet(popup, "CalibrationPanel", "ظبط التوقيت", kSize, OptionsPopup::kCalibrationParkedY);
    auto* calibration = sheet.AddComponent<LatencyCalibration>();
    auto* clicks = sheet.AddComponent<engine::AudioSource>();
    clicks->outputMixerGroup = "Effects";
    calibration->clickSource = clicks;
    CloseButton(sheet).onClick.AddListener(&options, &OptionsPopup::CloseCalibration);

    calibration->messageText =
        &Paragraph(sheet, "Message", "", {0, 540}, {860, 170}, 40, Color::Rgb(225, 215, 245));
    calibration->messageText->alignment = engine::TextAnchor::MiddleCenter;
    calibration->outputText =
        &Paragraph(sheet, "Output", "", {0, 420}, {860, 60}, 34, pieces::kLabel);
    calibration->outputText->alignment = engine::TextAnchor::MiddleCenter;

    GameObject& delay = pieces::MakeHolder(sheet, "Delay", {0, 290});
    kit::MakeShape(delay, "Well", Sprite::Shape::RoundedRect, {0, 0}, {440, 110}, kWell);
    calibration->valueText =
        &pieces::MakeText(delay, "Value", {0, 0}, {420, 90}, 56, pieces::kGold);
    StepButton(delay, "DecreaseButton", 310, false)
        .onClick.AddListener(calibration, &LatencyCalibration::NudgeDown);
    StepButton(delay, "IncreaseButton", -310, true)
        .onClick.AddListener(calibration, &LatencyCalibration::NudgeUp);
    kit::MakeLabel(sheet, "NudgeHint", "كل ضغطة على + أو - بتغير ٥ مللي ثانية", {0, 190}, {860, 50},
                   32, pieces::kLabel);

    GameObject& beats = pieces::MakeHolder(sheet, "Beats", {0, 80});
    for (int i = 0; i < LatencyCalibration::kBeatsPerBar; ++i) {
        // The bar reads right to left, as the page does: its first beat is the rightmost dot.
        GameObject& dot =
            kit::MakeShape(beats, "Beat" + std::to_string(i), Sprite::Shape::Circle,
                           {165.0f - 110.0f * i, 0}, {56, 56}, Color::Rgb(255, 255, 255, 40));
        calibration->beatDots.push_back(dot.GetComponent<engine::Image>());
    }

    kit::MakeShape(sheet, "PadGlow", Sprite::Shape::Glow, {0, -210}, {640, 640},
                   Color::Rgb(255, 64, 160, 70));
    GameObject& pad = kit::MakeShape(sheet, "Pad", Sprite::Shape::Circle, {0, -210}, {440, 440},
                                     Color::Rgb(255, 64, 160));
    auto* padLook = pad.GetComponent<engine::Image>();
    padLook->raycastTarget = true;
    kit::MakeShape(pad, "Ring", Sprite::Shape::Circle, {0, 0}, {360, 360},
                   Color::Rgb(200, 40, 130));
    kit::MakeLabel(pad, "Label", "دوس هنا", {0, 0}, {340, 110}, 64, Color::White());
    calibration->pad = padLook;

    engine::Button& start =
        WideButton(sheet, "StartButton", "ابدأ", {0, -620}, {560, 130}, kCyan, kInk);
    start.onClick.AddListener(calibration, &LatencyCalibration::StartCalibration);
    calibration->startCaption = start.gameObject().Find("Label")->GetComponent<engine::Text>();

    options.calibrationPanel = &sheet;
    options.calibration = calibration;
}

// The dialog before a destructive action: its message says what the action erases.
void ConfirmDialog(GameObject& popup, OptionsPopup& options) {
    GameObject& dialog = pieces::MakeHolder(popup, "InfoPopup", {0, 0});
    dialog.transform.size = {1080, 1920};
    GameObject& dim = kit::MakeShape(dialog, "Dim", Sprite::Shape::Square, {0, 0}, kit::kScreenFill,
                                     Color::Rgb(0, 0, 0, 170));
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(dialog, "Rim", Sprite::Shape::RoundedRect, {0, 0}, {868, 768},
                   Color::Rgb(255, 70, 90, 140));
    kit::MakeShape(dialog, "Card", Sprite::Shape::RoundedRect, {0, 0}, {860, 760}, kCardColor);
    kit::MakeShape(dialog, "Sign", Sprite::Shape::Circle, {0, 270}, {130, 130}, kDanger);
    kit::MakeLabel(dialog, "Mark", "!", {0, 272}, {130, 130}, 90, Color::White());
    kit::MakeLabel(dialog, "Title", "متأكد؟", {0, 150}, {700, 100}, 66, Color::White());
    options.desc =
        &Paragraph(dialog, "Desc", "", {0, -20}, {760, 220}, 40, Color::Rgb(225, 215, 245));
    options.desc->alignment = engine::TextAnchor::MiddleCenter;
    engine::Button& approve = WideButton(dialog, "ApproveButton", "أيوه، امسح", {180, -260},
                                         {340, 130}, kDanger, Color::White());
    options.approveButton = &approve;
    engine::Button& cancel = WideButton(dialog, "CancelButton", "لأ، رجوع", {-180, -260},
                                        {340, 130}, Color::Rgb(255, 255, 255, 40), Color::White());
    cancel.onClick.AddListener([d = engine::Ref<GameObject>(dialog)] {
        if (d) d->SetActive(false);
    });
    dialog.SetActive(false);
    options.infoPopup = &dialog;
}

}  // namespace

OptionsPopup& BuildOptionsPopup(GameObject& canvas, GameObject& levelHolder) {
    engine::World& world = canvas.world();
    GameObject& popup = world.CreateObject("OptionsPopup", &canvas);
    popup.transform.size = {1080, 1920};
    GameObject& backdrop = kit::MakeShape(popup, "Backdrop", Sprite::Shape::Square, {0, 0},
                                          kit::kScreenFill, Color::Rgb(0, 0, 0, 190));
    backdrop.GetComponent<engine::Image>()->raycastTarget = true;  // the intro behind waits
    auto* options = popup.AddComponent<OptionsPopup>();

    kit::MakeShape(popup, "Rim", Sprite::Shape::RoundedRect, {0, 0},
                   {kCardSize.x + 8, kCardSize.y + 8}, kRim);
    GameObject& card =
        kit::MakeShape(popup, "Card", Sprite::Shape::RoundedRect, {0, 0}, kCardSize, kCardColor);
    kit::MakeShape(card, "Glow", Sprite::Shape::Glow, {0, 700}, {1100, 500},
                   Color::Rgb(255, 64, 160, 45));
    kit::MakeLabel(card, "Title", "الإعدادات", {0, 640}, {700, 130}, 88, Color::White());
    CloseButton(card).onClick.AddListener([p = engine::Ref<GameObject>(popup)] {
        if (p) p->SetActive(false);
    });

    // The music heard: a slider from nearly silent to full.
    GameObject& music = Row(card, "Music", "المزيكا", 490);
    GameObject& sliderObj = kit::MakeShape(music, "Slider", Sprite::Shape::Square, {kControlX, 0},
                                           {400, 70}, Color::Clear());
    sliderObj.GetComponent<engine::Image>()->raycastTarget = true;  // where a finger takes it
    auto* slider = sliderObj.AddComponent<engine::Slider>();
    slider->direction = engine::Slider::Direction::RightToLeft;  // louder towards the left
    slider->minValue = 0.0001f;
    slider->maxValue = 1;
    auto* level = levelHolder.AddComponent<SoundSlider>();
    level->volumeSlider = slider;
    slider->onValueChanged.AddListener(level, &SoundSlider::SetLevel);

    options->volumeInput =
        &Stepper(Row(card, "Volume", "الصوت", 350), *options, &OptionsPopup::decreaseVolume,
                 &OptionsPopup::increaseVolume, nullptr);
    options->vibrationToggle = &Switch(Row(card, "Vibration", "الاهتزاز", 210));
    options->vibrationText =
        &Stepper(Row(card, "VibrationLength", "مدة الاهتزاز", 70), *options,
                 &OptionsPopup::decreaseVibration, &OptionsPopup::increaseVibration, "مللي ثانية");
    options->neonToggle = &Switch(Row(card, "Neon", "إضاءة النيون", -70));
    options->saveToggle = &Switch(Row(card, "KeepSongs", "احتفظ بالأغاني", -210));

    WideButton(card, "InstructionsButton", "طريقة اللعب", {210, -390}, {400, 130}, kCyan, kInk)
        .onClick.AddListener(options, &OptionsPopup::OpenInstructions);
    WideButton(card, "CalibrationButton", "ظبط التوقيت", {-210, -390}, {400, 130}, kCyan, kInk)
        .onClick.AddListener(options, &OptionsPopup::OpenCalibration);
    WideButton(card, "ResetButton", "امسح النتايج", {210, -550}, {400, 130}, kDanger,
               Color::White())
        .onClick.AddListener(options, &OptionsPopup::ResetGameButton);
    WideButton(card, "DeleteSongsButton", "امسح الأغاني", {-210, -550}, {400, 130},
               Color::Rgb(255, 70, 90, 70), Color::White())
        .onClick.AddListener(options, &OptionsPopup::DeleteSongsButton);

    GameObject& cover = kit::MakeShape(popup, "Foreground", Sprite::Shape::RoundedRect, {0, 0},
                                       kCardSize, kCardColor);
    options->foreground = cover.AddComponent<engine::CanvasGroup>();

    Instructions(popup, *options);
    Calibration(popup, *options);
    ConfirmDialog(popup, *options);
    popup.SetActive(false);
    return *options;
}

}  // namespace scenes

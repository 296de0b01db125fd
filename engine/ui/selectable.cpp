/*
 * Keeps the state of the pressable widgets and what they show in step. A click, drag or typed text
 * becomes a candidate value and goes through the widget's setter, which drops an unchanged value,
 * stores a new one, refreshes the linked image or text if there is one, and calls the listeners
 * last, so they read the new state.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

void Toggle::SetIsOn(bool on) {
    // A listener that sets the same value again ends here instead of recursing.
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::ShowValue() {
    if (Image* f = fill.get())
        f->fillAmount = maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
    // There is no early return, so the fill also catches up after minValue or maxValue changed.
    value_ = Clamp(v);
    ShowValue();
}

void Slider::OnDrag(Vec2 p) {
    const Vec3 c = transform().position();
    const float width = transform().size.x * transform().lossyScale().x;
    if (width <= 0) return;
    // The position is taken as the slider's centre: with centre 100 and width 200, a touch at 50
    // gives 0.25, or 0.75 right to left.
    float t = std::clamp((p.x - (c.x - width / 2)) / width, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft) t = 1 - t;
    SetValue(minValue + (maxValue - minValue) * t);
}

namespace {
size_t CountCharacters(const std::string& s) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

void InputField::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    std::string next = text_;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        const unsigned char c = utf8[i];
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // Tested before each whole character, so the limit never splits one.
        if (characterLimit > 0 && CountCharacters(next) >= static_cast<size_t>(characterLimit))
            break;
        next += utf8.substr(i, len);
        i += len;
    }
    SetText(next);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, removing a whole character.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

void InputField::Submit() {
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested call returns above and the end is not
    // announced twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* t = textComponent.get()) t->text = text_;
}

void InputField::Update() {}

}  // namespace engine

#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/text.h"

namespace engine {

// A widget the player presses: button, toggle, slider, input field. The event system finds the
// top-most graphic under a touch and hands the press to the nearest selectable at or above it.
class Selectable : public Component {
  public:
    bool interactable = true;
    // Also false when a canvas group above it is not interactable.
    bool IsInteractable() const;

    virtual void OnPointerDown(Vec2 /*worldPoint*/) {}
    virtual void OnDrag(Vec2 /*worldPoint*/) {}
    virtual void OnPointerClick() {}
};

class Button : public Selectable {
  public:
    Event<> onClick;
    void OnPointerClick() override { onClick.Invoke(); }
};

class Toggle : public Selectable {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    bool isOn() const { return isOn_; }
    // Like setting `isOn`: listeners hear of a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    Event<bool> onValueChanged;
    void OnPointerClick() override { SetIsOn(!isOn_); }

  private:
    bool isOn_ = false;
};

class Slider : public Selectable {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    // Which end the value grows from: a right-to-left screen's sliders fill from the right.
    enum class Direction { LeftToRight, RightToLeft };
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    Event<float> onValueChanged;
    // The slider's fill image, whose fill amount follows the value (may be empty).
    Ref<class Image> fill;

    void OnPointerDown(Vec2 p) override { OnDrag(p); }
    void OnDrag(Vec2 worldPoint) override;

  private:
    float Clamp(float v) const;
    void ShowValue();
    float value_ = 0;
};

class InputField : public Selectable {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    std::string text() const { return text_; }
    void SetText(const std::string& t);
    int characterLimit = 0;  // 0: no limit; counted in characters, not bytes
    bool isFocused() const { return focused_; }
    void ActivateInputField() { focused_ = true; }
    void DeactivateInputField();
    // Feeds typed text (UTF-8) and the backspace and enter keys while focused.
    void Type(const std::string& utf8);
    void Backspace();
    void Submit();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text> textComponent;  // shows what was typed (may be empty)

    void OnPointerClick() override { ActivateInputField(); }
    void Update() override;

  private:
    void ShowText();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine

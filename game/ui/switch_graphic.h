#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

// The look of a toggle as a sliding switch: the knob glides to the left when the switch is on (the
// reading side's end, as switches of a right-to-left screen go) and the track takes the on colour.
class SwitchGraphic : public engine::Component {
  public:
    engine::Ref<engine::Image> track;
    engine::Ref<engine::GameObject> knob;
    engine::Color onColor = engine::Color::Rgb(80, 230, 120);
    engine::Color offColor = engine::Color::Rgb(255, 255, 255, 50);
    float travel = 40;  // canvas units from the middle to either end of the knob's way

    void Start() override;
    void Update() override;

  private:
    void Show(float t);
    float shown_ = 0;  // 0 off, 1 on
};

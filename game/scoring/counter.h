#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"

// One countdown text ("٣", "٢", "١", "يلا!"). The song controller shows it at its marker in the
// chart; it fades in as it glides to its place, shrinks away and is gone, all within 0.4 s.
class Counter : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> alfa;  // the text's transparency, from its own object

    void Awake() override;
    void Start() override;

  private:
    void DestryMe();
};

#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"

// A two-line slogan that slides in with a coloured shine, stays, slides out and comes back with
// the next slogan, drawn at random. Five echo layers under each line trail behind the motion.
// Each cycle shows the slogan written at the end of the one before (the first shows the texts
// the scene set).
class AnimatedBranding : public engine::Component {
  public:
    std::vector<std::string> one, two;  // first and second lines, paired by index
    engine::Ref<engine::GameObject> text1Obj, text2Obj, shine;
    std::vector<engine::Color> colors;  // at least as long as `one`
    float stay = 0, durationUp = 0, durationDown = 0, durationPlanet = 0;
    float upDelay = 0, downDelay = 0, planetDelay = 0, refresh = 0;
    bool animate = false;
    float x = 0, y = 0;
    engine::Ref<engine::GameObject> up1, up2, up3, up4, up5, dn1, dn2, dn3, dn4, dn5;
    engine::Ref<engine::Image> planet;

    void Awake() override;
    void Update() override;

  private:
    engine::Routine Cycle();
    std::vector<engine::GameObject*> Echoes() const;
    static void Write(engine::GameObject* line, const std::string& text);
};

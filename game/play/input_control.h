#pragma once
#include <cstdint>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"

// A tap note's judgement. A touch that begins on the note's touch area hits it wherever the note
// is on its way down; the timing is not a condition, it is reported as the hit's inaccuracy. A
// note nobody touched is missed once it is more than marginOfError late. Each note is judged at
// most once.
class InputControl : public engine::Component {
  public:
    engine::Ref<engine::BoxCollider2D> collid;   // the touch area
    engine::Ref<engine::SpriteRenderer> sr;      // the note's own picture
    engine::Ref<engine::SpriteRenderer> bg;      // the hit glow's picture (first child)
    engine::Ref<engine::GameObject> background;  // the hit glow (first child)
    engine::Ref<engine::SpriteRenderer> ghost;   // the hit afterimage (second child)
    engine::Ref<engine::GameObject> star;        // the star mark (third child)
    engine::Touch theTouch, theTouch1;           // the touches read this frame

    double timeStamp = 0;  // the note's chart time, seconds
    int32_t index = 0;     // the note's id, reported to the score keeper
    bool hit = false;      // judged, as hit or as missed
    // The frame it was judged in: until that frame is over the note still holds its touch
    // area, so the touch that hit it cannot go on to the next note of the lane.
    int64_t judgedInFrame = -1;
    bool isStar = false;
    std::vector<engine::Color> Colors;  // at least one; the first is also a missed note's colour

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether a touch lands on this note's touch area (game/play/touch_area.h).
    bool Lands(const engine::Touch& touch) const;

  private:
    void JudgeHit(double touchMoment);  // input clock, seconds
    engine::Routine Tween();
};

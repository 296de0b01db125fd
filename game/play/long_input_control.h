#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/physics2d.h"
#include "engine/post_processing.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"

// A hold note's looks and its press. The tile at its head takes the touch: a single finger that
// comes down on it reports the press to the score keeper and the note follows the finger until
// every finger is lifted. The first touch that counts on the tile also counts the note as hit,
// with its timing error, as a tap counts on a tap note (a lone finger, or either of two fingers
// when one of them is new); a hold note nobody pressed by marginOfError after its time counts as
// missed. Either way it is counted once, and it goes on falling and being dragged. The note's
// own picture is the hold bar, as tall as its length value plus one; a chain of three arrows
// lights up in a chasing pattern. The fall and the final glide are LongNote's.
class LongInputControl : public engine::Component {
  public:
    engine::Ref<engine::BoxCollider2D> collid;  // the tile's touch area
    engine::Ref<engine::SpriteRenderer> sr;     // the tile's picture
    engine::Ref<engine::SpriteRenderer> ln;     // the note's own picture: the hold bar
    engine::Ref<engine::GameObject> tile;       // first child
    engine::Ref<engine::GameObject> arrow;      // second child, the outer arrow of the chain
    engine::Ref<engine::SpriteRenderer> ar1, ar2, ar3;  // the arrows, outermost first
    engine::Ref<engine::GameObject> star;               // fifth child
    engine::Touch theTouch, theTouch1;                  // the touches read this frame

    engine::Vec2 oldPos;   // the note's local position when it started; x is kept while dragged
    double timeStamp = 0;  // chart time, seconds
    double length = 0;     // length value, negative
    int32_t index = 0;
    bool hit = false;     // stops the fall; no rule here sets it
    bool judged = false;  // counted by the score keeper, as hit or as missed; the fall goes on
    bool isStar = false;
    std::vector<engine::Color> Colors;  // at least one; the first is also a dragged tile's colour
    bool canMove = false;               // a press on the tile began among this frame's touches
    bool dragging = false;              // the note follows the finger
    int32_t pressesReported = 0;  // presses passed to the score keeper; one per finger that lands

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Routine Arrows();

    // Operations the song play does not call: a release score, and a hit that ends the note
    // with an afterimage. The press and the miss are counted by JudgePress and JudgeMiss.
    void LongHitEnded(int32_t noteIndex, float posY);
    // While the note is held: the scene's glow (the bloom of "Canvas/PostProcessing") rises by posY
    // / 10, up to 20; the scene's neon fades it back once it is let go.
    void LongHitMoving(int32_t noteIndex, float posY);
    void Hit(int32_t noteIndex);
    void Miss();

  private:
    void ReadTouches();
    void JudgePress(double touchMoment);  // input clock, seconds
    void JudgeMiss();
    void Drag();
    void ShowArrows(bool a1, bool a2, bool a3);
    engine::Routine HitEffect();
    engine::Vec3 tileStart_;
    engine::Ref<engine::PostProcessVolume>
        glow_;  // the tile's place on the note, where it stays under the finger
};

#pragma once
#include <string>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/sprite.h"
#include "engine/ui/screen_anchor.h"

namespace engine {
class World;
class GameObject;
class Button;
}  // namespace engine

// Pieces the scene builders put together. Positions and sizes are canvas units (the canvas is
// 1080 x 1920, origin at its centre, y up); colours come from the builder.
namespace scenes::kit {

// The interface root, scaled so that its children are laid out in canvas units.
engine::GameObject& MakeCanvas(engine::World& world);

// A picture-less image: a built-in shape in a colour.
engine::GameObject& MakeShape(engine::GameObject& parent, const std::string& name,
                              engine::Sprite::Shape shape, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color);

// A plain text that shows `arabic` shaped (diacritics kept, Arabic-Indic digits).
engine::GameObject& MakeLabel(engine::GameObject& parent, const std::string& name,
                              const std::string& arabic, engine::Vec2 position, engine::Vec2 size,
                              float fontSize, engine::Color color);

// A rounded button with a shaped Arabic label as its child "Label"; one smaller than a thumb
// takes touches around it (ReachesAThumb).
engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                           const std::string& arabic, engine::Vec2 position, engine::Vec2 size,
                           engine::Color color, engine::Color labelColor);

// Turns `window` (a shape) into a scrolling view of a vertical list `width` wide: a drag anywhere
// in it scrolls, and nothing shows outside it. Returns the list, which grows with its rows.
engine::GameObject& MakeScrollList(engine::GameObject& window, const std::string& name, float width,
                                   float spacing, float paddingTop, float paddingBottom);

// The object (a popup, or the card of a popup whose pieces come in by themselves) grows from
// nothing, with a little overshoot, every time it is shown, and stays until it is closed.
void PopsIn(engine::GameObject& popup);

// The button shrinks the popup away, as it popped in, and then hides it. The popup PopsIn.
void ShrinksAway(engine::Button& button, engine::GameObject& popup);

// A plain layer behind a whole screen (a background, a popup's dim layer): as tall as the tallest
// phone shows the canvas, so that nothing of the screen behind shows above or below it.
inline constexpr engine::Vec2 kScreenFill{engine::CanvasMetrics::kWidth,
                                          engine::CanvasMetrics::kTallestHeight};

// The least side of what a thumb presses: 44 CSS pixels on a phone 412 pixels wide, whose
// canvas is 1080 units across.
inline constexpr float kLeastTouch = 116;  // canvas units

// A button drawn smaller than kLeastTouch on a side takes touches over at least kLeastTouch x
// kLeastTouch around its centre (a clear last child), and looks as it did.
void ReachesAThumb(engine::Button& button);

// The close button of a popup's card (or of a whole screen): the same round "x" on every popup,
// in the top left corner of the card centred at `cardAt` (in `parent`) of size `cardSize`, where
// a right-to-left reader ends.
engine::Button& MakeCloseButton(engine::GameObject& parent, engine::Vec2 cardAt,
                                engine::Vec2 cardSize);

// The object keeps to the screen's top or bottom edge, or (a picture behind a whole screen) grows
// with a phone taller than the canvas.
void FollowScreen(engine::GameObject& obj, engine::ScreenAnchor::Follow follow);

// A dim layer for a popup that pops as a whole: it reaches far past the screen, so that it covers
// the stage from the first frames of the pop, while the popup is still small, and to its last
// frames as it shrinks away.
inline constexpr engine::Vec2 kPoppingDimSize{1080 * 8, 1920 * 8};

}  // namespace scenes::kit

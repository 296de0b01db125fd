#pragma once
#include <memory>
#include <string>

namespace engine {

// A picture to draw: a file among the resources, or one of the shapes every backend draws
// itself (a plain square, a circle, a rounded rectangle, a soft glow), which lets scenes look
// finished without picture files.
struct Sprite {
    enum class Shape { Picture, Square, Circle, RoundedRect, Glow, Triangle };
    std::string name;  // the picture's name, as shown to authoring tools
    std::string path;  // file path of a Picture
    Shape shape = Shape::Picture;
    int width = 0, height = 0;  // pixels of the picture

    static std::shared_ptr<Sprite> Builtin(Shape shape);
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine

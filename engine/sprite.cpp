/*
 * Makes a fresh sprite for a built-in shape, named after it and sized 64 by 64 pixels, with no
 * file path; asking for Picture gives the same size but an empty name.
 */
#include "engine/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Builtin(Shape shape) {
    auto s = std::make_shared<Sprite>();
    s->shape = shape;
    switch (shape) {
        case Shape::Square:
            s->name = "Square";
            break;
        case Shape::Circle:
            s->name = "Circle";
            break;
        case Shape::RoundedRect:
            s->name = "RoundedRect";
            break;
        case Shape::Glow:
            s->name = "Glow";
            break;
        case Shape::Triangle:
            s->name = "Triangle";
            break;
        case Shape::Picture:
            break;
    }
    s->width = s->height = 64;
    return s;
}

}  // namespace engine

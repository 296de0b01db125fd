/*
 * Shapes counts and text for labels; a suffix is joined to its number first, so both are shaped as
 * one text.
 */
#include "game/economy/shaped_number.h"

#include "platform/arabic/shaper.h"

namespace economy {

std::string Shaped(int32_t value, const std::string& after) {
    return Shaped(std::to_string(value) + after);
}

std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

void Show(const engine::Ref<engine::Text>& widget, int32_t value) {
    if (widget) widget->text = Shaped(value);
}

}  // namespace economy

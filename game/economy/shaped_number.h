#pragma once
#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "engine/ui/text.h"

namespace economy {

// A count as the player reads it: Arabic-Indic digits, shaped with what follows it.
std::string Shaped(int32_t value, const std::string& after = "");
std::string Shaped(const std::string& text);
// Writes the shaped count into the widget when there is one.
void Show(const engine::Ref<engine::Text>& widget, int32_t value);

}  // namespace economy

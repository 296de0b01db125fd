#include "game/ui/right_to_left_text.h"

#include <utility>

#include "platform/arabic/shaper.h"

void RightToLeftText::SetText(std::string logical) {
    logical_ = std::move(logical);
    text = platform::arabic::Fix(logical_, true, true);
}

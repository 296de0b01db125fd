#include "game/ui/right_to_left_text.h"

#include <cmath>
#include <utility>

#include "engine/transform.h"
#include "engine/ui/text_metrics.h"
#include "platform/arabic/right_to_left_layout.h"
#include "platform/arabic/shaper.h"
#include "platform/arabic/utf8.h"

namespace {

// Without the fonts' measure (headless), every letter counts as half the font size wide, a little
// wider than the game's font draws on average, so estimated lines still fit their box. Diacritics
// sit on their letters and take no width.
constexpr float kEstimatedAdvancePerFontSize = 0.5f;

}  // namespace

void RightToLeftText::SetText(std::string logical) {
    logical_ = std::move(logical);
    if (isActiveAndEnabled())
        Layout();
    else
        layoutPending_ = true;
}

void RightToLeftText::OnEnable() {
    if (layoutPending_) Layout();
}

void RightToLeftText::Update() {
    const float width = std::fabs(transform().size.x);
    if (width != laidOutWidth_ || fontSize != laidOutFontSize_ || bold != laidOutBold_ ||
        wrap != laidOutWrap_) {
        Layout();
    }
}

void RightToLeftText::Layout() {
    layoutPending_ = false;
    laidOutWidth_ = std::fabs(transform().size.x);
    laidOutFontSize_ = fontSize;
    laidOutBold_ = bold;
    laidOutWrap_ = wrap;
    const auto lines = platform::arabic::LayoutRightToLeft(
        logical_, wrap ? laidOutWidth_ : 0.0f,
        [this](std::string_view shaped) { return LineWidth(shaped); });
    text.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
}

float RightToLeftText::LineWidth(std::string_view shapedLine) const {
    if (engine::TextMetrics::lineWidth) {
        return engine::TextMetrics::lineWidth(shapedLine, fontSize, bold);
    }
    float letters = 0;
    for (char32_t c : platform::arabic::DecodeUtf8(shapedLine)) {
        if (!platform::arabic::IsTashkeel(c)) letters += 1;
    }
    return letters * kEstimatedAdvancePerFontSize * fontSize;
}

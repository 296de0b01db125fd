/*
 * Draws one text and, independently, one gradient with equal chances when the component starts,
 * keeping what the widget has where a list is empty.
 */
#include "game/ui/random_arabic_text.h"

#include <random>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/ui/right_to_left_text.h"

namespace {

// Needs a count of at least 1, which both callers check: for 0 the upper bound would wrap to the
// largest size_t. A count of 3 gives 0, 1 or 2.
size_t DrawIndex(size_t count) {
    static std::mt19937 draws{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, count - 1)(draws);
}

}  // namespace

void RandomArabicText::Start() {
    auto* widget = GetComponent<RightToLeftText>();
    if (!widget) {
        engine::LogWarning("RandomArabicText: \"" + gameObject().name +
                           "\" has no RightToLeftText to write into");
        return;
    }
    // An empty list in the scene data leaves what the widget already shows.
    if (arabicText.empty()) {
        engine::LogWarning("RandomArabicText: \"" + gameObject().name + "\" has no texts");
    } else {
        widget->SetText(arabicText[DrawIndex(arabicText.size())]);
    }
    if (!gradiants.empty()) widget->colorGradientPreset = gradiants[DrawIndex(gradiants.size())];
}

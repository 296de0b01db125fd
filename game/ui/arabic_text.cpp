/*
 * Shapes the text once at Start and writes that one result to both widgets, so later changes to
 * the fields do not show by themselves.
 */
#include "game/ui/arabic_text.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "platform/arabic/shaper.h"

namespace {

void WriteInto(engine::GameObject& obj, const std::string& shaped) {
    if (auto* text = obj.GetComponent<engine::Text>()) {
        text->text = shaped;
    } else {
        engine::LogWarning("ArabicText: \"" + obj.name + "\" has no Text to write into");
    }
}

}  // namespace

void ArabicText::Start() {
    const std::string shaped = platform::arabic::Fix(arabicText, tash, nums);
    WriteInto(gameObject(), shaped);
    // A childless object is skipped silently; a first child without a Text gets the warning.
    if (!notApplyToChild && gameObject().childCount() > 0) {
        WriteInto(*gameObject().GetChild(0), shaped);
    }
}

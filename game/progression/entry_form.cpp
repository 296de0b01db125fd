/*
 * Shapes the field's whole text afresh on each change event.
 */
#include "game/progression/entry_form.h"

#include "platform/arabic/shaper.h"

void EntryForm::FixInput() {
    if (!inputField || !textComp) return;
    textComp->text = platform::arabic::Fix(inputField->text(), true, true);
}

#pragma once

class Quests;

namespace engine {
class GameObject;
}

namespace scenes {

// The quests panel "QuestsPanel" under `parent` (a panel of the statistics screen), 1080 wide:
// the card template as its first child (the panel copies it for up to four quests, 240 apart),
// the title, and "SecretWordArea" with the week's quest title and text, the word field "Form"
// (holding the shaped echo "EntryForm") and "CheckButton". The component's references to the
// rest of the menu (meters, popups, advertisements) are set by whoever places the panel.
Quests& BuildQuestsPanel(engine::GameObject& parent);

}  // namespace scenes

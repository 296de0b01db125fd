#pragma once

namespace engine {
class GameObject;
}
class IntroPanel;

namespace scenes {

// The first-run tutorial "Tutorial" under `parent`, in front of the intro, wired to `intro`'s
// finish. Its first children are the pages, in order: how to play (tap, hold, coins, lives), the
// age question, the network question, and the last page. After them: Dots (a dim row and, over it,
// the bright mark of each page as Dots/Dot<k>), NextButton and FinishButton.
engine::GameObject& BuildTutorial(engine::GameObject& parent, IntroPanel& intro);

}  // namespace scenes

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"

// The first-run tutorial: pages that slide across one after another, a dot per page showing where
// the player is, and two yes/no questions (age and network) whose answers go into the profile.
// The pages are the first children of the tutorial's object, in page order. The second and third
// pages are the questions: the next button stays locked on them until the page is answered. On
// arriving at the last page the tutorial is done for good: the profile saves `firstTime` false
// (with the answers), and the finish button takes the next button's place.
class Tutorial : public engine::Component {
  public:
    bool age = false;
    bool net = true;
    std::vector<std::string> titles;  // one per page; their count is the number of pages
    std::vector<engine::Ref<engine::GameObject>> dots;      // the page marks, one per page
    std::vector<engine::Ref<engine::GameObject>> elements;  // not read
    engine::Ref<engine::GameObject> finishButton, nextButton;
    engine::Ref<engine::AudioSource> sound;  // a page turning
    engine::Ref<engine::Button> nxtBtn;
    int32_t i = 0;  // the page shown

    // The rings that show the answer given, one per answer (may be empty).
    engine::Ref<engine::GameObject> ageYesMark, ageNoMark, netYesMark, netNoMark;

    void OnNextButton();
    void AgeYes();
    void AgeNo();
    void NetYes();
    void NetNo();

  private:
    void Answered(engine::Ref<engine::GameObject>& chosen, engine::Ref<engine::GameObject>& other);
};

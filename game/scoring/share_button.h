#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The end-of-song screen's share button: a picture of the whole screen as it stands once the
// frame of the press has been drawn, handed to the device's share sheet with the game's subject,
// text and store link. The picture is "shared img.png" in the temporary cache folder, replaced at
// every share. Sharing is fire-and-forget: its result only goes to the debug log.
class ShareButton : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> sound;  // the button's click

    static constexpr const char* kSubject = "ملك الجدعنة و الاحتراف";
    static constexpr const char* kText = " ..Zarvello هيه اللعبة الأصلي وبس#Zarvello #Kelvaro";
    static constexpr const char* kFileName = "shared img.png";

    // Bound to the button.
    void OnShareSSBtn();

    // The game's store page on the store host of the settings.
    static std::string StoreLink();

  private:
    engine::Routine CaptureAndShare();
};

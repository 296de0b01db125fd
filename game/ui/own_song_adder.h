#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class RightToLeftText;

namespace ui {

// Adds a song file of the player's own from the menu: the add button opens the device's file
// picker (the page's file input; on the desktop, where there is none, the player is told to drop
// the file on the window), and a file chosen, dropped or handed over by the command line is taken
// in while the analysis panel shows its progress. A song taken in joins the player's songs and the
// menu opens on them; a file that is not taken is explained in the information popup.
class OwnSongAdder : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;    // the analysis panel, shown while a song is taken in
    engine::Ref<engine::Image> progressFill;  // its bar, filled horizontally
    engine::Ref<engine::Text> progressText;   // "45%"
    engine::Ref<engine::Text> songTitle;      // the file being listened to
    engine::Ref<engine::GameObject> infoPopup;
    engine::Ref<RightToLeftText> infoTitle, infoDesc;
    // Opens the device's file picker; empty where the device has none.
    static inline std::function<void()> openPicker;

    // A file to take in (its bytes and its name), from wherever it came.
    static void Offer(std::string bytes, std::string fileName);

    void OnAddButton();
    void Update() override;
    bool busy() const { return busy_; }

  private:
    engine::Routine Import(std::string bytes, std::string fileName);
    void Tell(const std::string& title, const std::string& text);

    struct File {
        std::string bytes, name;
    };
    static inline std::deque<File> offered_;
    bool busy_ = false;
};

}  // namespace ui

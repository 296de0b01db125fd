#pragma once
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LevelsDatabase;

// The panel shown while the chosen song's scene is on its way: the song's cover and title, and a
// bar that fills over the loading time.
class SongLoadingPanel : public engine::Component {
  public:
    std::shared_ptr<const LevelsDatabase> levelsDB;
    engine::Ref<engine::Image> cover;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> bar;  // a horizontal fill
    float seconds = 2;               // of the fill

    void OnEnable() override;
    void Update() override;

  private:
    float shown_ = 0;  // seconds since it showed
};

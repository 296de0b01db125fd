#pragma once
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

// The favourite mark of a song (a song row's, or the end screen's for the song just played): it
// shows whether the progress store marks the song favourite and flips that mark when pressed. The
// picture is the image on its own object.
class FavButton : public engine::Component {
  public:
    int32_t level = 0;  // level id of the song
    bool fav = false;   // the mark shown
    engine::SpritePtr FavOn, FavOff;
    engine::Ref<engine::AudioSource> click;

    void Start() override;
    // For a mark whose song is known only once it shows (the end screen's): takes the song and
    // reads its mark again.
    void SetLevel(int32_t levelId);
    void AddToFavorite();

  private:
    void ShowMark();
};

#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/profile/progress.h"

// The song progress store: a singleton that survives scene loads and mirrors the progress file.
// Every writer looks the song up first, appends an entry only when it is missing, and saves the
// store at once.
class ProgressManager : public engine::Component {
  public:
    static inline engine::Ref<ProgressManager> instance;

    Progress _progress;

    // Registers the first store (a later one destroys its own object), keeps the object across
    // scene loads and refills the registered store from the file.
    void Awake() override;
    void OnDestroy() override;

    bool SaveProgress();
    // Refills the registered store from the file; a missing or unreadable file leaves it as it is.
    static void LoadProgress();
    // The progress half of the reset of results: every star rating to 0, the rest stays. Saves.
    void RestoreProgress();

    // Readers: the values of the song's entry, or those of a song without one.
    bool Has(int32_t levelId) const;
    int32_t GetStars(int32_t levelId) const;
    bool IsFavorite(int32_t levelId) const;
    bool IsGemPurchased(int32_t levelId) const;
    bool IsCoinPurchased(int32_t levelId) const;
    int32_t GetDownloaded(int32_t levelId) const;

    // Writers; each saves the store.
    void RecordCoinPurchase(int32_t levelId);  // a song unlocked with coins
    void RecordGemPurchase(int32_t levelId);   // a song unlocked with a gem
    void ToggleFavorite(int32_t levelId);      // a new entry starts as a favourite
    // A song's result at its end: stars raised to `stars` when higher; a new entry is marked 1.
    void RecordStars(int32_t levelId, int32_t stars);
    void RecordDownloaded(int32_t levelId);  // an online song's audio kept in the cache
    void ClearDownloaded();                  // the stored songs were deleted
};

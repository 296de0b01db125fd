/*
 * Reads the mark from the progress store and, on a press, writes it back and saves at once. The
 * store keeps songs in parallel arrays, where one index stands for one song.
 */
#include "game/ui/fav_button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "game/profile/progress_manager.h"

void FavButton::Start() {
    fav = false;
    // A song the store has no entry for shows as unmarked.
    if (ProgressManager* store = ProgressManager::instance.get(); store && store->Has(level))
        fav = store->IsFavorite(level);
    ShowMark();
}

void FavButton::SetLevel(int32_t levelId) {
    level = levelId;
    Start();
}

void FavButton::AddToFavorite() {
    ProgressManager* store = ProgressManager::instance.get();
    if (!store) return;
    Progress& p = store->_progress;
    if (store->Has(level)) {
        fav = !fav;
        for (size_t k = 0; k < p.id.size(); ++k)
            if (p.id[k] == level) p.favorite[k] = fav;
    } else {
        fav = true;
        // Each array grows by one together; skipping one would shift later entries against their
        // ids. The new song starts without stars or purchases.
        p.id.push_back(level);
        p.stars.push_back(0);
        p.favorite.push_back(true);
        p.gemPurchased.push_back(false);
        p.coinPurchased.push_back(false);
        p.downloaded.push_back(0);
    }
    ShowMark();
    store->SaveProgress();
    if (click) click->Play();
}

void FavButton::ShowMark() {
    if (auto* image = gameObject().GetComponent<engine::Image>())
        image->sprite = fav ? FavOn : FavOff;
}

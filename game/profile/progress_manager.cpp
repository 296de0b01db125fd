/*
 * Holds song progress in parallel lists and keeps the progress file in step with them. Loading
 * fills the lists through SaveManager. A reader walks the entries of one song and answers 0 or
 * false when there are none; a writer changes those entries or appends one, then writes the whole
 * store out. Loading acts on the registered instance, while readers and writers act on the object
 * they are called on.
 */
#include "game/profile/progress_manager.h"

#include <algorithm>

#include "game/profile/lasting_singleton.h"
#include "game/profile/save_manager.h"

namespace {

// One index across the six lists is one entry, so an entry goes onto all six together. With one
// push left out, later indexes would run past a list, and progress_file::Decode would refuse the
// saved text for its unequal lengths.
void Append(Progress& p, int32_t id, int32_t stars, bool favorite, bool gemPurchased,
            bool coinPurchased, int32_t downloaded) {
    p.id.push_back(id);
    p.stars.push_back(stars);
    p.favorite.push_back(favorite);
    p.gemPurchased.push_back(gemPurchased);
    p.coinPurchased.push_back(coinPurchased);
    p.downloaded.push_back(downloaded);
}

// Every entry of the song: a file written by an older game may hold more than one, and readers
// take the last, so writers change them all.
template <class F>
void ForEachEntry(const Progress& p, int32_t levelId, F&& visit) {
    // Upward order matters: most readers overwrite their value at each visit, so stars 1 at index
    // 2 and 3 at index 7 for the same song read as 3.
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.id[k] == levelId) visit(k);
}

}  // namespace

void ProgressManager::Awake() {
    // Registration comes first because LoadProgress fills the store `instance` refers to and does
    // nothing while there is none.
    RegisterOrLeave(instance, *this);
    LoadProgress();
}

void ProgressManager::OnDestroy() { Unregister(instance, *this); }

bool ProgressManager::SaveProgress() { return SaveManager::SaveProgress(_progress); }

void ProgressManager::LoadProgress() {
    if (!instance) return;
    std::optional<Progress> stored = SaveManager::LoadProgress();
    if (!stored) return;
    instance->_progress = std::move(*stored);  // its lists were checked to be of one length
}

void ProgressManager::RestoreProgress() {
    std::fill(_progress.stars.begin(), _progress.stars.end(), 0);
    SaveProgress();
}

bool ProgressManager::Has(int32_t levelId) const {
    return std::find(_progress.id.begin(), _progress.id.end(), levelId) != _progress.id.end();
}

int32_t ProgressManager::GetStars(int32_t levelId) const {
    int32_t v = 0;
    ForEachEntry(_progress, levelId, [&](size_t k) { v = _progress.stars[k]; });
    return v;
}

bool ProgressManager::IsFavorite(int32_t levelId) const {
    bool v = false;
    ForEachEntry(_progress, levelId, [&](size_t k) { v = _progress.favorite[k]; });
    return v;
}

// A purchase is never undone: bought when any entry of the song says so, whichever comes last.
bool ProgressManager::IsGemPurchased(int32_t levelId) const {
    bool v = false;
    ForEachEntry(_progress, levelId, [&](size_t k) { v = v || _progress.gemPurchased[k]; });
    return v;
}

bool ProgressManager::IsCoinPurchased(int32_t levelId) const {
    bool v = false;
    ForEachEntry(_progress, levelId, [&](size_t k) { v = _progress.coinPurchased[k]; });
    return v;
}

int32_t ProgressManager::GetDownloaded(int32_t levelId) const {
    int32_t v = 0;
    ForEachEntry(_progress, levelId, [&](size_t k) { v = _progress.downloaded[k]; });
    return v;
}

void ProgressManager::RecordCoinPurchase(int32_t levelId) {
    if (!Has(levelId))
        Append(_progress, levelId, 0, false, false, true, 0);
    else
        ForEachEntry(_progress, levelId, [&](size_t k) { _progress.coinPurchased[k] = true; });
    SaveProgress();
}

void ProgressManager::RecordGemPurchase(int32_t levelId) {
    if (!Has(levelId))
        Append(_progress, levelId, 0, false, true, false, 0);
    else
        ForEachEntry(_progress, levelId, [&](size_t k) { _progress.gemPurchased[k] = true; });
    SaveProgress();
}

// Each entry flips from its own value, so the answer of IsFavorite, taken from the last one, flips
// too.
void ProgressManager::ToggleFavorite(int32_t levelId) {
    if (!Has(levelId))
        Append(_progress, levelId, 0, true, false, false, 0);
    else
        ForEachEntry(_progress, levelId,
                     [&](size_t k) { _progress.favorite[k] = !_progress.favorite[k]; });
    SaveProgress();
}

// Stored 2 and a result of 3 give 3; a later 1 leaves 3. An existing entry keeps its `downloaded`
// mark, so a 2 from RecordDownloaded survives another play.
void ProgressManager::RecordStars(int32_t levelId, int32_t stars) {
    if (!Has(levelId))
        Append(_progress, levelId, stars, false, false, false, 1);
    else
        ForEachEntry(_progress, levelId,
                     [&](size_t k) { _progress.stars[k] = std::max(_progress.stars[k], stars); });
    SaveProgress();
}

void ProgressManager::RecordDownloaded(int32_t levelId) {
    if (!Has(levelId))
        Append(_progress, levelId, 0, false, false, false, 2);
    else
        ForEachEntry(_progress, levelId, [&](size_t k) { _progress.downloaded[k] = 2; });
    SaveProgress();
}

// Marks 1 and 2 alike go back to 0; the entries and their other values stay.
void ProgressManager::ClearDownloaded() {
    std::fill(_progress.downloaded.begin(), _progress.downloaded.end(), 0);
    SaveProgress();
}

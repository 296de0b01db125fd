// Save and load of the player profile and of the song progress store, as the game does them: the
// whole record rewritten (atomically, flushed to disk) after each lasting change.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/profile/player_data_file.h"
#include "game/profile/progress_file.h"
#include "game/profile/progress_manager.h"
#include "game/profile/save_manager.h"

namespace {

// The player lives on an object created in `hw`'s world, so the caller keeps `hw` in scope for as
// long as it uses the reference.
Player& MakePlayer(engine::testing::HeadlessWorld& hw) {
    Player& p = *hw.world().CreateObject("Player").AddComponent<Player>();
    p.userName = "Omar";
    p.coins = 1234;
    p.scoreGame = {11, 12, 13, 14, 15, 16, 17, 18};
    p.accuracyGame = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08};
    return p;
}

// Appends one entry per song to each of the six lists, so index k means the same song in all of
// them. Nothing is cleared first: a second call on the same store would repeat the ids from 0.
void FillStore(Progress& p, int songs) {
    for (int k = 0; k < songs; ++k) {
        p.id.push_back(k);
        // The remainders mix the flags from song to song. Song 21 gets 1 star, is not a favorite
        // (21 % 5 = 1), and is bought with both gems and coins (21 % 7 and 21 % 3 are 0), with 0
        // in `downloaded`.
        p.stars.push_back(k % 4);
        p.favorite.push_back(k % 5 == 0);
        p.gemPurchased.push_back(k % 7 == 0);
        p.coinPurchased.push_back(k % 3 == 0);
        p.downloaded.push_back(k % 3);
    }
}

void BM_SavePlayerData(benchmark::State& state) {
    engine::testing::HeadlessWorld hw;
    Player& p = MakePlayer(hw);
    for (auto _ : state) benchmark::DoNotOptimize(p.SavePlayerData());
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerData(benchmark::State& state) {
    engine::testing::HeadlessWorld hw;
    Player& p = MakePlayer(hw);
    // One untimed save, so that the timed loads have this player's record to read.
    p.SavePlayerData();
    for (auto _ : state) p.LoadPlayerData();
}
BENCHMARK(BM_LoadPlayerData)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the file system.
void BM_EncodeDecodePlayerData(benchmark::State& state) {
    engine::testing::HeadlessWorld hw;
    const PlayerData data(MakePlayer(hw));
    for (auto _ : state) {
        // Each pass decodes the bytes it has just encoded, so the reported time is the sum of both
        // directions.
        const std::string bytes = player_data_file::Encode(data, "Assembly-CSharp");
        benchmark::DoNotOptimize(player_data_file::Decode(bytes, nullptr));
    }
}
BENCHMARK(BM_EncodeDecodePlayerData)->Unit(benchmark::kMicrosecond);

void BM_SaveProgress1000(benchmark::State& state) {
    engine::testing::HeadlessWorld hw;
    ProgressManager& store = *hw.world().CreateObject("Store").AddComponent<ProgressManager>();
    // The lists are filled directly, before the timed loop, so each pass saves the same thousand
    // songs.
    FillStore(store._progress, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(store.SaveProgress());
}
BENCHMARK(BM_SaveProgress1000)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress1000(benchmark::State& state) {
    engine::testing::HeadlessWorld hw;
    ProgressManager& store = *hw.world().CreateObject("Store").AddComponent<ProgressManager>();
    FillStore(store._progress, 1000);
    store.SaveProgress();
    // The load is static and is not handed `store`, which is needed here to write the file
    // beforehand.
    for (auto _ : state) ProgressManager::LoadProgress();
}
BENCHMARK(BM_LoadProgress1000)->Unit(benchmark::kMicrosecond);

// Needs no world: a plain `Progress` is turned into text and back in memory.
void BM_EncodeDecodeProgress1000(benchmark::State& state) {
    Progress p;
    FillStore(p, 1000);
    for (auto _ : state) {
        const std::string text = progress_file::Encode(p);
        benchmark::DoNotOptimize(progress_file::Decode(text, nullptr));
    }
}
BENCHMARK(BM_EncodeDecodeProgress1000)->Unit(benchmark::kMicrosecond);

// The progress file of a thousand songs read into its lists, beside a parse of the same text into
// an nlohmann document (which the lists would still have to be read from).
void BM_DecodeProgress1000(benchmark::State& state) {
    Progress p;
    FillStore(p, 1000);
    // Encoded once outside the loop, so that only the decoding is timed, unlike in
    // BM_EncodeDecodeProgress1000.
    const std::string text = progress_file::Encode(p);
    for (auto _ : state) benchmark::DoNotOptimize(progress_file::Decode(text, nullptr));
}
BENCHMARK(BM_DecodeProgress1000)->Unit(benchmark::kMicrosecond);

// Fills and encodes exactly as BM_DecodeProgress1000 does, so the two times can be compared. The
// parsed document is a temporary, so freeing it is timed as well.
void BM_DomParseProgress1000(benchmark::State& state) {
    Progress p;
    FillStore(p, 1000);
    const std::string text = progress_file::Encode(p);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_DomParseProgress1000)->Unit(benchmark::kMicrosecond);

}  // namespace

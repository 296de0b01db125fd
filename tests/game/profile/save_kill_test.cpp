// The game killed while it saves: a child process saves the profile and the progress store over
// and over and is killed (SIGKILL, nothing flushed, nothing cleaned up) at a random moment, many
// times. After every kill each file must read back whole, as the version before the one being
// written or as that one, never as anything else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "game/profile/player_data_file.h"
#include "game/profile/progress_file.h"
#include "tests/game/profile/profile_fixture.h"

namespace {

using profile_test::ProfileTest;

constexpr int kNoFile = -1;
constexpr int kUnreadable = -2;

// Version v of both files: the profile's coins and the store's one song are v.
[[noreturn]] void SaveForever(Player& player, ProgressManager& store, int first, int announce) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);  // orphaned
    for (int v = first; std::chrono::steady_clock::now() < giveUp; ++v) {
        // Said before the version is written: once the parent has read v, v - 1 is on disk whole.
        if (::write(announce, &v, sizeof v) != sizeof v) break;
        player.coins = v;
        player.SavePlayerData();
        store._progress = Progress{{v}, {v % 4}, {true}, {false}, {true}, {2}};
        store.SaveProgress();
    }
    ::_exit(0);
}

int PlayerVersion() {
    const auto bytes = engine::ReadFile(SaveManager::PlayerDataPath());
    if (!bytes) return kNoFile;
    const auto data = player_data_file::Decode(*bytes, nullptr);
    return data ? data->coins : kUnreadable;
}

int ProgressVersion() {
    const auto text = engine::ReadFile(SaveManager::ProgressPath());
    if (!text) return kNoFile;
    const auto progress = progress_file::Decode(*text, nullptr);
    if (!progress || progress->id.size() != 1 ||
        progress->stars != std::vector<int32_t>{progress->id[0] % 4})
        return kUnreadable;
    return progress->id[0];
}

TEST_F(ProfileTest, FilesKilledMidSaveReadBackAsTheOldOrTheNewVersion) {
    constexpr int kKills = 150;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    int before[2] = {kNoFile, kNoFile};  // what each file held after the previous kill
    int next = 1;
    int old = 0, fresh = 0, other = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(MakeProfile(), MakeStore(), next, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        int announced = 0, v = 0;
        while (::read(pipeFds[0], &v, sizeof v) == sizeof v) announced = v;
        ::close(pipeFds[0]);

        const int now[2] = {PlayerVersion(), ProgressVersion()};
        for (int file = 0; file < 2; ++file) {
            // Before the first version of this run was written, the old one is the last kill's.
            const int oldVersion = announced > next ? announced - 1 : before[file];
            if (announced != 0 && now[file] == announced)
                ++fresh;
            else if (now[file] == oldVersion)
                ++old;
            else {
                ++other;
                ADD_FAILURE() << (file == 0 ? "profile" : "progress") << " after kill " << kill
                              << " holds " << now[file] << ", expected " << oldVersion << " or "
                              << announced;
            }
            before[file] = now[file];
        }
        next = std::max({next, announced + 1, now[0] + 1, now[1] + 1});
    }
    // Temporary files left behind show kills that landed inside a write.
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(hw.dataDir()))
        temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
    std::printf("kills %d: old %d, new %d, other %d; %d inside a write\n", kKills, old, fresh,
                other, temporaries);
    RecordProperty("kills", kKills);
    RecordProperty("old", old);
    RecordProperty("new", fresh);
    RecordProperty("other", other);
    EXPECT_EQ(other, 0);
    EXPECT_GT(fresh, 0) << "no kill came after a version was written: the delays are too short";
}

}  // namespace

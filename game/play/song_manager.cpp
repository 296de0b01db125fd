#include "game/play/song_manager.h"

#include <algorithm>
#include <deque>

#include "engine/log.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/storage/atomic_file.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/world.h"
#include "game/catalogue/own_songs.h"
#include "game/play/lane.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

double SongManager::GetJudgedTime() {
    const SongManager* s = Instance;
    return GetAudioSourceTime() - (s ? s->inputDelayInMilliseconds / 1000.0 : 0.0);
}

double SongManager::SongTimeAt(double inputSeconds) {
    const double now = GetAudioSourceTime();
    const SongManager* s = Instance;
    if (!s || !engine::World::HasCurrent()) return now;
    const double end = s->stoppedAt_ ? *s->stoppedAt_ : engine::World::Current().input.Now();
    const double ran = std::max(0.0, end - s->runningSince_);
    const double back = std::clamp(end - inputSeconds, 0.0, ran);
    if (s->stoppedAt_ || s->clockOffsets_.empty()) return now - back;
    // While the song runs, where its clock stands against the input clock is taken from the
    // readings of the last frames when they waver (a busy page's audio callbacks move it by
    // several milliseconds from one reading to the next); a steady clock is read as it is.
    const auto [low, high] = std::minmax_element(s->clockOffsets_.begin(), s->clockOffsets_.end());
    if (*high - *low < kSteadyClock) return now - back;
    double sum = 0;
    for (double offset : s->clockOffsets_) sum += offset;
    return end - back + sum / static_cast<double>(s->clockOffsets_.size());
}

void SongManager::ReadClock() {
    if (clockOffsets_.size() == kClockReadings) clockOffsets_.pop_front();
    clockOffsets_.push_back(GetAudioSourceTime() - engine::World::Current().input.Now());
}

double SongManager::JudgedTimeAt(double inputSeconds) {
    const SongManager* s = Instance;
    return SongTimeAt(inputSeconds) - (s ? s->inputDelayInMilliseconds / 1000.0 : 0.0);
}

double SongManager::SeenTimeAt(double inputSeconds) {
    const SongManager* s = Instance;
    const double delay = s ? s->inputDelayInMilliseconds / 1000.0 : 0.0;
    if (delay >= 0) return SongTimeAt(inputSeconds - delay);
    // Early taps aim at where the note is going to be, while the song runs on.
    return SongTimeAt(inputSeconds) - (GameIsPaused ? 0.0 : delay);
}

void SongManager::ClockRuns(bool runs) {
    const double now = engine::World::Current().input.Now();
    if (runs) {
        runningSince_ = now;
        stoppedAt_.reset();
    } else if (!stoppedAt_) {
        stoppedAt_ = now;
    }
    clockOffsets_.clear();
}

double SongManager::GetAudioSourceTime() {
    SongManager* s = Instance;
    if (!s) return 0;
    engine::AudioSource* source = s->audioSource.get();
    if (!source) return s->timeAtEnd_;
    engine::AudioClipPtr clip = source->clip();
    if (!clip || clip->frequency <= 0) return s->timeAtEnd_;
    return static_cast<double>(source->timeSamples()) / static_cast<double>(clip->frequency);
}

void SongManager::Awake() {
    // Every game scene starts paused: nothing moves until the start button.
    GamePause::Pause(GamePause::Reason::NotStarted);
    if (Player* p = Player::instance.get()) levelId = p->lastSelectedLevel;
    if (audioSource) audioSource->SetClip(nullptr);
    if (levelsDB && levelId >= 0 && levelId < levelsDB->levelsCount()) {
        game = levelsDB->GetLevel(levelId);
        slug = game.slug;
        bpm = game.bpm;
        // A song of ours whose audio this build does not carry (the browser page carries none,
        // so that its first download stays small) comes from the content server like an online
        // one. A player's own song is in the data folder.
        online =
            game.online || (!own_songs::IsOwnSlug(slug) &&
                            engine::Resources::Locate("Audio/" + slug, {".mp3", ".wav"}).empty());
        if (!online) loaded = true;
    } else {
        // A save from a longer catalogue (or an edited one) names a song we do not have: back to
        // the menu to choose another, rather than an empty stage.
        engine::LogError("Song " + std::to_string(levelId) + " is not in the catalogue");
        engine::SceneManager::LoadScene("MenuScene");
    }
    engine::LogSettings::enabled = false;
}

void SongManager::Start() {
    Instance = this;
    // An online song comes through the download and cache flow, which ends in the same state.
    if (loaded)
        LoadShippedSong();
    else if (online)
        LoadOnlineSong();
}

void SongManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SongManager::LoadShippedSong() {
    const bool own = own_songs::IsOwnSlug(slug);
    engine::AudioClipPtr clip =
        own ? LoadOwnAudio(slug) : engine::Resources::LoadAudioClip("Audio/" + slug);
    auto chartText =
        own ? engine::ReadFile(own_songs::ChartPath(slug, own_songs::kPlayedDifficulty))
            : engine::Resources::LoadText("Levels/" + slug);
    Level level;
    std::string error;
    // A song shipped without its audio or chart is a packaging fault: it cannot start.
    if (!clip || !audioSource) {
        engine::LogError("Song \"" + slug + "\": no audio resource \"Audio/" + slug + "\"");
        loaded = false;
        return;
    }
    if (!chartText || !ReadLevelJson(*chartText, level, &error)) {
        engine::LogError("Song \"" + slug + "\": chart \"Levels/" + slug + "\" " +
                         (chartText ? "cannot be read: " + error : "is missing"));
        loaded = false;
        return;
    }
    audioSource->SetClip(clip);
    duration = static_cast<float>(clip->length());
    remainingTime = clip->length();
    SetLanes(level);
    if (startGamePanel) startGamePanel->SetActive(true);
}

// A player's own song is decoded whole from the copy in the data folder and played with the gain
// that makes it as loud as our songs.
engine::AudioClipPtr SongManager::LoadOwnAudio(const std::string& slug) {
    const auto song = own_songs::Find(slug);
    const auto bytes = engine::ReadFile(own_songs::AudioPath(slug));
    std::string error;
    engine::AudioClipPtr decoded =
        song && bytes ? engine::DecodeMp3(*bytes, slug, &error) : nullptr;
    if (!decoded) {
        engine::LogError("Own song \"" + slug + "\" cannot be played" +
                         (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    auto clip = std::make_shared<engine::AudioClip>(*decoded);
    decoded.reset();
    for (double gain : song->gainsDb)
        ApplyPlayGain(clip->data, clip->channels, clip->frequency, gain);
    return clip;
}

void SongManager::SetLanes(const Level& level) {
    for (auto& lane : lanes)
        if (lane) lane->setData(level);
    count = static_cast<int>(
        std::count_if(level.noteNumbers.begin(), level.noteNumbers.end(),
                      [](int32_t n) { return n == 65 || n == 67 || n == 69 || n == 71; }));
    LayOutLanes();
    // Only the first four entries may be countdown markers.
    for (size_t i = 0; i < std::min<size_t>(4, level.noteNumbers.size()); ++i)
        if (level.noteNumbers[i] == 60) counterTimeStamps.push_back(level.timeStamps[i]);
}

void SongManager::LayOutLanes() {
    if (!CanvasUIElement) return;
    const engine::Vec2 rect = CanvasUIElement->transform.size;
    const float w = rect.x * 0.25f;
    const float h = rect.y;
    static constexpr float kLaneX[] = {-1.5f, -0.5f, 0.5f, 1.5f};
    for (size_t i = 0; i < lanes.size() && i < 4; ++i) {
        Lane* lane = lanes[i].get();
        if (!lane) continue;
        lane->width = w;
        lane->height = h;
        lane->transform().localPosition = Vec3(kLaneX[i] * w, 0, 0);
        lane->setWidth();
    }
}

void SongManager::OnStartGameButton() {
    if (audioSource) audioSource->Play();
    ClockRuns(true);
    if (startGamePanel) startGamePanel->SetActive(false);
    if (pauseGameButton) pauseGameButton->SetActive(true);
    GamePause::Resume();
    ScoreTween();
    StartCoroutine(ProgressBar());
    if (Player* p = Player::instance.get()) {
        AddToCounter(p->started, 1);
        if (p->gameNum <= 7) p->gameNum += 1;
        if (p->gameNumAcuracy <= 7) p->gameNumAcuracy += 1;
    }
    if (startGamePanel) engine::Destroy(*startGamePanel);
}

void SongManager::OnPauseGameButton() { PauseWithPanel(GamePause::Reason::Button); }

void SongManager::PauseWithPanel(GamePause::Reason why) {
    if (audioSource) audioSource->Pause();
    ClockRuns(false);
    GamePause::Pause(why);
    if (pauseGamePanel) pauseGamePanel->SetActive(true);
}

void SongManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) AutoPause();
}
void SongManager::OnApplicationPause(bool paused) {
    if (paused) AutoPause();
}
// The output is reopened right after; the song waits on the pause panel, where it stopped.
void SongManager::OnAudioOutputLost() { AutoPause(); }

// Only a running song: before the start, after a loss (its popup stays) or after the end there is
// nothing to pause.
void SongManager::AutoPause() {
    if (GameIsPaused || ended) return;
    engine::Log("Song paused: the player left the game");
    PauseWithPanel(GamePause::Reason::LeftGame);
}

void SongManager::OnResumeGameButton() {
    if (audioSource) audioSource->Play();
    ClockRuns(true);
    if (pauseGamePanel) pauseGamePanel->SetActive(false);
    GamePause::Resume();
    StartCoroutine(ProgressBar());
}

void SongManager::Resume() {
    if (audioSource) audioSource->Play();
    ClockRuns(true);
    GamePause::Resume();
    StartCoroutine(ProgressBar());
}

void SongManager::Update() {
    if (GameIsPaused) {
        if (audioSource) audioSource->Pause();
        ClockRuns(false);
        if (warningMeter) warningMeter->SetActive(false);
    } else {
        ReadClock();
        remainingTime -= engine::Time::deltaTime();
        // At most one countdown text per frame.
        if (spawnIndex < static_cast<int>(counterTimeStamps.size()) &&
            GetAudioSourceTime() >= counterTimeStamps[static_cast<size_t>(spawnIndex)]) {
            if (spawnIndex < static_cast<int>(counterText.size()) &&
                counterText[static_cast<size_t>(spawnIndex)])
                counterText[static_cast<size_t>(spawnIndex)]->SetActive(true);
            ++spawnIndex;
        }
    }
    if (loaded && remainingTime <= 0 && !ended) {
        GamePause::Pause(GamePause::Reason::Ended);
        EndGame();
        ended = true;
    }
}

void SongManager::ScoreTween() {
    if (scoreObject) Tween::MoveLocal(*scoreObject, Vec3(0, 75, 0), 0.3f).SetEase(Ease::InOutCubic);
    if (scoreTextObject)
        Tween::MoveLocal(*scoreTextObject, Vec3(0, -50, 0), 0.3f)
            .SetDelay(0.3f)
            .SetEase(Ease::InOutCubic);
}

// The bar rises by a hundredth at once and then every hundredth of the song, and stops for good
// at a pause; each resume starts a new routine.
engine::Routine SongManager::ProgressBar() {
    while (!GameIsPaused) {
        if (engine::Image* fill = progressFill.get())
            fill->fillAmount = std::min(1.0f, fill->fillAmount + 0.01f);
        co_await engine::WaitForSeconds{duration / 100.0};
    }
}

#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/catalogue/game.h"
#include "game/catalogue/level.h"
#include "game/catalogue/levels_database.h"
#include "game/play/game_pause.h"
#include "game/play/touch_area.h"
#include "game/ui/right_to_left_text.h"
#include "platform/midi/midi_file.h"

class Lane;

// Runs one song of the game scene: loads its audio and chart, hands the chart to the lanes, owns
// the song clock, shows the countdown, fills the progress bar, pauses and resumes, and at the end
// folds the song into the profile and opens the end-of-song popup.
class SongManager : public engine::Component {
  public:
    static inline SongManager* Instance = nullptr;  // the running controller, set when it starts
    // True whenever the song is not running: before the start button, while paused, after a loss
    // and after the end. Lanes, notes and misses stand still while it is set. Read-only here:
    // GamePause::Pause and GamePause::Resume change it.
    static inline const bool& GameIsPaused = GamePause::paused_;
    // The MIDI file of direct MIDI loading.
    static inline std::optional<platform::midi::MidiFile> midiFile;

    // Timing settings; the scene data may change them.
    double marginOfError = 0.6;            // seconds after a note's time at which it is missed
    int32_t inputDelayInMilliseconds = 0;  // latency compensation subtracted from the song time
    float noteTime = 1.0f;   // seconds from a note's spawn to its time (half its fall)
    float noteSpawnY = 936;  // lane-local y where a falling object starts
    float noteTapY = -400;   // lane-local y of the hit line
    // As far below the hit line as the spawn point lies above it.
    float noteDespawnY() const { return noteTapY - (noteSpawnY - noteTapY); }

    // Song state.
    Menu::Game game;
    int levelId = 0;
    std::string slug;
    bool online = false;
    float bpm = 0;
    float duration = 0;        // seconds of audio, set when the clip is assigned
    double remainingTime = 0;  // seconds of play left, counted down with frame time while running
    bool loaded = false;       // the song's audio is ready
    bool ended = false;
    int count = 0;                          // playable notes of the chart
    std::vector<double> counterTimeStamps;  // seconds: when each countdown text shows
    int spawnIndex = 0;                     // next countdown marker to show

    // Scene data.
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const LevelsDatabase> levelsDB;
    engine::Ref<engine::GameObject> CanvasUIElement;  // the rectangle the four lanes share
    std::vector<engine::Ref<Lane>> lanes;             // left to right
    play::TouchAnswers touchAnswers;  // what this frame's touches landed on (touch_area.h)
    std::vector<engine::Ref<engine::GameObject>> counterText;  // in countdown-marker order
    engine::Ref<engine::GameObject> startGamePanel, pauseGamePanel, pauseGameButton, endGamePopup,
        warningMeter;
    engine::Ref<engine::GameObject> scoreObject, scoreTextObject;
    engine::Ref<engine::Image> progressFill;
    // The download display of an online song: the loading panel, the object holding its slider
    // (0 to 1), the object of its status line, the title, the status line and the percentage,
    // and the retry button, shown only while a failed download is on screen.
    engine::Ref<engine::GameObject> loading, progressBar, progressTextObj, retryButton;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<RightToLeftText> mainText, progressText;
    engine::Ref<engine::Text> progressCounter;

    // The song time in seconds: the audio source's play position in samples over the clip's
    // sample rate, read afresh on every call. It stands still while the audio is paused. Once the
    // song has ended and its clip is gone, it stays at the moment the clip was removed.
    static double GetAudioSourceTime();
    // The moment judgement compares with a note's time: the song time with the input delay taken
    // off (just the song time when no song runs).
    static double GetJudgedTime();
    // The song time at a moment of the input clock (a touch's own moment), not at the frame that
    // reads it: the song clock now, less the time that has passed since then while the song ran.
    // A moment from before the song last started running maps to that start; while paused, the
    // clock stands where it stopped.
    static double SongTimeAt(double inputSeconds);
    // What judgement compares with a note's time for a touch made at that moment.
    static double JudgedTimeAt(double inputSeconds);
    // The song time whose note positions a touch made at that moment is tested against: the input
    // delay earlier (a player who taps late aims at where the note was), counting only time the
    // song ran, so a touch on a paused note meets it where it stands.
    static double SeenTimeAt(double inputSeconds);

    void OnStartGameButton();
    void OnPauseGameButton();
    void OnResumeGameButton();
    // Resume after a lost song (the resume advertisement).
    void Resume();
    void EndGame();
    void SetLanes(const Level& level);

    // Direct MIDI loading from the streaming-assets folder's slug + ".midi".
    void ReadFromFile();
    engine::Routine ReadFromWebsite();
    void GetDataFromMidi();

    // Online songs: the audio from the content server (then its chart), or both from the device
    // cache. Each ends with the clip assigned, the chart with the lanes and the start panel shown.
    engine::Routine DownloadAndPlay(std::string url, int i, bool notDownloaded);
    engine::Routine DownloadMidi(std::string url);
    engine::Routine LoadFile(std::string fullpath);
    void LoadMidi();
    // Deletes this song's cached audio and chart; the progress store and running requests stay.
    void CancleDownload();
    // From the failure state: starts the download that failed again, the audio (and then the
    // chart), or only the chart once the audio is in.
    void RetryDownload();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Leaving the game mid-song pauses it as the pause button does, so nothing is missed while
    // the player is away; coming back finds the pause panel.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnAudioOutputLost() override;

  private:
    void LoadShippedSong();
    static engine::AudioClipPtr LoadOwnAudio(const std::string& slug);
    void LoadOnlineSong();
    void ShowDownloadFailed();
    void DownloadChartInstead();
    void ScoreTween();
    void LayOutLanes();
    engine::Routine ProgressBar();
    // The audio starts or stops: remembers when, on the input clock, for SongTimeAt.
    void ClockRuns(bool runs);
    // Notes, once a frame while the song runs, where the song clock stands against the input
    // clock, for SongTimeAt.
    void ReadClock();
    static constexpr size_t kClockReadings = 30;    // half a second of frames
    static constexpr double kSteadyClock = 0.0005;  // seconds the readings may spread
    void AutoPause();
    // Stops the audio and its clock and shows the pause panel, as the pause button does.
    void PauseWithPanel(GamePause::Reason why);

    double timeAtEnd_ = 0;             // song time when the clip was removed
    double runningSince_ = 0;          // input clock, seconds: when the audio last started playing
    std::deque<double> clockOffsets_;  // seconds: song clock less input clock, the last frames
    std::optional<double> stoppedAt_ =
        0.0;                       // input clock, seconds: when it last stopped, if it has
    bool downloadFailed_ = false;  // the failure texts are on the loading panel
    std::string loadingTitle_;     // the panel's title before the failure, given back on a retry
};

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/right_to_left_text.h"

// The timing page of the options: a steady click plays through the audio output the player will
// play on, a bar to listen and then four bars to tap along (on the pad, or any key). How late the
// taps land against what was heard (CalibrationOffset) becomes that output's input delay, which
// the game scene judges with. The player can also nudge the delay by 5 ms either way. Taps are
// read at the moment of their own input event, against the click's heard position at that moment.
class LatencyCalibration : public engine::Component {
  public:
    static constexpr double kBeatSeconds = 0.6;  // 100 beats a minute: half a beat is 300 ms
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kListenBeats = 4;       // the first bar is heard only
    static constexpr int kTappedBeats = 16;      // then four bars are tapped
    static constexpr double kLeadSeconds = 0.5;  // silence before the first click
    static constexpr int32_t kNudgeMs = 5;

    engine::Ref<engine::AudioSource> clickSource;
    engine::Ref<engine::Text> valueText;       // "+40 مللي ثانية"
    engine::Ref<RightToLeftText> messageText;  // what to do now, or how it went
    engine::Ref<RightToLeftText> outputText;   // the output being calibrated
    engine::Ref<engine::Image> pad;            // where taps count
    engine::Ref<engine::Text> startCaption;
    std::vector<engine::Ref<engine::Image>> beatDots;  // one per beat of the bar, lit as it clicks

    // The click track: accented on each bar's first beat.
    static engine::AudioClipPtr ClickTrack();
    static double ClickSeconds(int beat) { return kLeadSeconds + beat * kBeatSeconds; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Reads the delay of the output in use, and shows it.
    void Refresh();
    void StartCalibration();  // the start button; again starts afresh
    void StopCalibration();   // the page closes: the click stops, nothing changes
    void NudgeUp();
    void NudgeDown();

    bool running() const { return running_; }
    int32_t delayMs() const { return delayMs_; }
    const std::string& output() const { return output_; }

  private:
    void Finish();
    void SetDelay(int32_t ms);
    void ShowValue();
    void ShowOutput();
    void Say(const std::string& message);
    void LightBeats(double heardSeconds);
    double HeardSeconds() const;
    bool OnPad(engine::Vec2 screenPosition) const;

    bool running_ = false;
    int32_t delayMs_ = 0;
    std::string output_;
    std::vector<double> taps_;  // on the click's clock, seconds
    double playedAtInput_ = 0;  // input clock, seconds: when the click started
    float padFlash_ = 0;        // 1 just after a tap, fading
};

/*
 * Plays a synthesised click track and turns the player's taps into an input delay kept per audio
 * output. StartCalibration clears the taps and plays the track; from then on Update puts each tap
 * on the click's clock, lights the dots and calls Finish once the last click can no longer be
 * answered. Finish saves the median offset through SetDelay, or keeps the delay as it was when
 * there is none. A run belongs to the output named in output_, so a change of output stops it.
 */
#include "game/ui/latency_calibration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/profile/output_latency_store.h"
#include "game/ui/calibration_offset.h"
#include "platform/arabic/shaper.h"

namespace {

constexpr int kBeats = LatencyCalibration::kListenBeats + LatencyCalibration::kTappedBeats;
constexpr double kLitSeconds = 0.15;  // a beat's dot stays lit this long after its click

const char* const kReady =
    "حط السماعة اللي بتلعب بيها ودوس ابدأ: اسمع أول أربع تكات، وبعدين دوس "
    "مع كل تكة على الدايرة أو أي زرار في الكيبورد.";
// A phone has no keys to press: the circle on its screen.
const char* const kReadyOnAPhone =
    "حط السماعة اللي بتلعب بيها ودوس ابدأ: اسمع أول أربع تكات، وبعدين دوس "
    "على الدايرة اللي على الشاشة مع كل تكة.";
// The name an output goes by where the system gives it none of its own (a browser's one output).
constexpr std::string_view kUnnamedOutput = "System audio output device";
const char* const kListen = "اسمع الإيقاع الأول...";
const char* const kTapAlong = "دلوقتي دوس مع كل تكة!";
const char* const kOutputChanged = "الصوت اتنقل لجهاز تاني، فالظبط وقف. دوس ابدأ تاني.";

// Only a positive value needs its sign added: 40 gives "+40", -5 gives "-5" and 0 stays "0".
std::string Signed(int32_t ms) { return (ms > 0 ? "+" : "") + std::to_string(ms); }

std::string Milliseconds(int32_t ms) { return Signed(ms) + " مللي ثانية"; }

// A short tone with a sharp start, so the click's moment is its first sample.
void AddClick(std::vector<float>& samples, int frequency, double atSeconds, double pitchHz,
              float gain) {
    const auto first = static_cast<size_t>(std::llround(atSeconds * frequency));
    const auto length = static_cast<size_t>(0.04 * frequency);
    // The second bound cuts short a click that would run past the end of the track.
    for (size_t i = 0; i < length && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / frequency;
        // The decay leaves under 3% of the gain at 40 ms (e^-3.6), so the cut at the end makes no
        // second click.
        samples[first + i] +=
            gain * static_cast<float>(std::sin(2 * M_PI * pitchHz * t) * std::exp(-t * 90));
    }
}

}  // namespace

engine::AudioClipPtr LatencyCalibration::ClickTrack() {
    // Built on the first call and shared by all later ones.
    static const engine::AudioClipPtr track = [] {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "calibration clicks";
        clip->frequency = 44100;
        clip->channels = 1;
        // One whole beat follows the last click, about 12.5 s in all, so the track is still
        // playing when Update's deadline, half a beat after that click, comes.
        clip->samples =
            static_cast<int64_t>((ClickSeconds(kBeats - 1) + kBeatSeconds) * clip->frequency);
        clip->data.assign(static_cast<size_t>(clip->samples), 0.0f);
        for (int beat = 0; beat < kBeats; ++beat) {
            const bool barStart = beat % kBeatsPerBar == 0;
            AddClick(clip->data, clip->frequency, ClickSeconds(beat), barStart ? 1760 : 1320,
                     barStart ? 0.9f : 0.6f);
        }
        return clip;
    }();
    return track;
}

void LatencyCalibration::Start() {
    if (clickSource) clickSource->SetClip(ClickTrack());
    Refresh();
    Say(engine::Application::isMobilePlatform() ? kReadyOnAPhone : kReady);
}

void LatencyCalibration::OnDisable() {
    if (running_) StopCalibration();
}

void LatencyCalibration::Refresh() {
    output_ = engine::World::Current().audio().OutputName();
    delayMs_ = OutputLatencyStore::Load().DelayFor(output_);
    ShowOutput();
    ShowValue();
}

void LatencyCalibration::StartCalibration() {
    if (!clickSource) return;
    // Must come before the run starts: Update compares output_ with the output in use and would
    // take a stale name for a switch and stop the run.
    Refresh();
    taps_.clear();
    clickSource->Stop();
    clickSource->Play();
    // Read right after Play, as the earliest moment a tap can be placed at.
    playedAtInput_ = engine::World::Current().input.Now();
    running_ = true;
    if (startCaption) startCaption->text = platform::arabic::Fix("من الأول", true, true);
    Say(kListen);
}

// Leaves taps_ alone, since Finish stops the run first and reads them afterwards; StartCalibration
// is what empties them.
void LatencyCalibration::StopCalibration() {
    running_ = false;
    if (clickSource) clickSource->Stop();
    LightBeats(-1);
}

void LatencyCalibration::NudgeUp() { SetDelay(delayMs_ + kNudgeMs); }
void LatencyCalibration::NudgeDown() { SetDelay(delayMs_ - kNudgeMs); }

// The store is loaded afresh so that the other outputs' delays are written back with this one. The
// value shown is read back from the store, not taken from the argument.
void LatencyCalibration::SetDelay(int32_t ms) {
    OutputLatencyStore store = OutputLatencyStore::Load();
    output_ = engine::World::Current().audio().OutputName();
    store.Set(output_, ms);
    store.Save();
    delayMs_ = store.DelayFor(output_);
    ShowOutput();
    ShowValue();
}

// The click's heard position, on the clock the taps are set against.
double LatencyCalibration::HeardSeconds() const {
    if (!clickSource) return 0;
    const engine::AudioClipPtr clip = clickSource->clip();
    // Without a clip or a valid frequency the position is 0, which also avoids dividing by zero.
    if (!clip || clip->frequency <= 0) return 0;
    return static_cast<double>(clickSource->timeSamples()) / clip->frequency;
}

bool LatencyCalibration::OnPad(engine::Vec2 screenPosition) const {
    if (!pad) return false;
    engine::World& world = engine::World::Current();
    const engine::Vec2 p =
        engine::Camera::ScreenToWorldPoint(engine::Vec3(screenPosition.x, screenPosition.y)).xy();
    const engine::Graphic* top = world.events().GraphicAt(world, p);
    // Walks up from the topmost graphic under the point, so a tap on a child of the pad counts,
    // while a graphic lying over the pad from elsewhere blocks it.
    for (const engine::GameObject* o = top ? &top->gameObject() : nullptr; o; o = o->parent())
        if (o == &pad->gameObject()) return true;
    return false;
}

void LatencyCalibration::Update() {
    // Falls from 1 to 0 in about a sixth of a second, taking the pad from 1.06 of its size back to
    // 1. It stands before the running_ check so the pad still settles after a run ends.
    if (padFlash_ > 0) {
        padFlash_ = std::max(0.0f, padFlash_ - static_cast<float>(engine::Time::deltaTime()) * 6);
        if (pad)
            pad->transform().localScale =
                engine::Vec3(1 + 0.06f * padFlash_, 1 + 0.06f * padFlash_, 1);
    }
    engine::World& world = engine::World::Current();
    // Checked with no run going too, so the name and delay on the page follow the output; the
    // message appears only when a run was cut off.
    if (world.audio().OutputName() != output_) {
        const bool interrupted = running_;
        StopCalibration();
        Refresh();
        if (interrupted) Say(kOutputChanged);
        return;
    }
    if (!running_) return;

    const double heard = HeardSeconds();
    const double now = world.input.Now();
    // A tap's moment on the click's clock: the clock now, less the time since the tap, and never
    // from before the click started.
    auto heardAt = [&](double tapInputSeconds) {
        // With the click at 5.30 s and a tap made 0.02 s ago, the tap lands at 5.28 s.
        return heard - std::clamp(now - tapInputSeconds, 0.0, now - playedAtInput_);
    };
    bool tapped = false;
    for (const engine::Touch& t : world.input.touches()) {
        if (t.phase != engine::TouchPhase::Began || !OnPad(t.position)) continue;
        taps_.push_back(heardAt(t.time));
        tapped = true;
    }
    for (double at : world.input.keyDowns()) {
        taps_.push_back(heardAt(at));
        tapped = true;
    }
    if (tapped) padFlash_ = 1;

    // Changes at 2.6 s, half a beat before the first counted click at 2.9 s, so an early tap on
    // that click is already invited.
    if (heard >= ClickSeconds(kListenBeats) - kBeatSeconds / 2) Say(kTapAlong);
    LightBeats(heard);
    // The last click may still be answered up to half a beat late.
    if (heard >= ClickSeconds(kBeats - 1) + kBeatSeconds / 2 || !clickSource->isPlaying()) Finish();
}

void LatencyCalibration::Finish() {
    StopCalibration();
    const std::vector<double> offsets = CalibrationOffset::OffsetsFromClicks(
        taps_, ClickSeconds(kListenBeats), kBeatSeconds, kTappedBeats);
    int used = 0;
    const std::optional<int32_t> offset = CalibrationOffset::Median(offsets, &used);
    if (startCaption) startCaption->text = platform::arabic::Fix("جرب تاني", true, true);
    if (!offset) {
        engine::Log("Latency calibration on \"" + output_ + "\": " + std::to_string(used) +
                    " usable taps of " + std::to_string(taps_.size()) + ", delay kept at " +
                    std::to_string(delayMs_) + " ms");
        Say("الضربات اللي اتحسبت قليلة (" + std::to_string(used) + " من " +
            std::to_string(kTappedBeats) + ")، فالتوقيت فضل زي ما هو. جرب تاني ودوس مع كل تكة.");
        return;
    }
    SetDelay(*offset);
    engine::Log("Latency calibration on \"" + output_ + "\": " + std::to_string(used) +
                " usable taps, input delay " + std::to_string(delayMs_) + " ms");
    Say("تمام! التوقيت اتظبط على " + Milliseconds(delayMs_) + " من " + std::to_string(used) +
        " ضربة.");
}

void LatencyCalibration::LightBeats(double heard) {
    int lit = -1;
    // Beats are 0.6 s apart and stay lit for 0.15 s, so at most one matches. The -1 passed by
    // StopCalibration precedes every click and dims all the dots.
    for (int beat = 0; beat < kBeats; ++beat)
        if (heard >= ClickSeconds(beat) && heard < ClickSeconds(beat) + kLitSeconds) lit = beat;
    for (size_t i = 0; i < beatDots.size(); ++i) {
        engine::Image* dot = beatDots[i].get();
        if (!dot) continue;
        // Beats wrap onto the dots of one bar: beat 6 lights dot 2.
        const bool on = lit >= 0 && static_cast<size_t>(lit % kBeatsPerBar) == i;
        const bool listening = lit >= 0 && lit < kListenBeats;
        dot->color = !on         ? engine::Color::Rgb(255, 255, 255, 40)
                     : listening ? engine::Color::Rgb(40, 220, 255)
                                 : engine::Color::Rgb(255, 200, 40);
    }
}

void LatencyCalibration::ShowValue() {
    if (valueText) valueText->text = platform::arabic::Fix(Milliseconds(delayMs_), true, true);
}

void LatencyCalibration::ShowOutput() {
    if (outputText)
        outputText->SetText("الصوت طالع من: " + (output_.empty() || output_ == kUnnamedOutput
                                                     ? std::string("سماعة الجهاز")
                                                     : output_));
}

void LatencyCalibration::Say(const std::string& message) {
    // Update repeats its message every frame, so unchanged text is not set again.
    if (messageText && messageText->GetText() != message) messageText->SetText(message);
}

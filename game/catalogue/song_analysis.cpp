/*
 * Turns interleaved samples into a description of the song for charting: where sounds begin and
 * what they are like, where the beats fall, the tempo and which beat opens the bar. The work is
 * cut into stages that must run in order, because each reads what the one before left in the
 * object's fields: a mono signal, then per-window flux and semitone bands, then onsets, then
 * beats. Step advances this chain a piece at a time and Analyse drives it to the end. Frame
 * numbers and seconds are converted by one pair of inverse functions, so onsets and beats share a
 * time base.
 */
#include "game/catalogue/song_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace song_analysis {

namespace {

// Must stay a power of two, since RealFft reverses index bits and doubles its block length, and
// kHalf must stay a multiple of kHop so that kLeadFrames is exact (512 / 128 = 4).
constexpr int kWindow = 1024;
constexpr int kHalf = kWindow / 2;
// At 44100 Hz the signal is halved to 22050 Hz, so one hop is 128 / 22050 = 5.8 ms and a window
// spans 46 ms.
constexpr int kHop = 128;
constexpr int kLowestBand = 36;  // C2
constexpr int kBands = 72;       // to B7
// Bounds the work of one Step call: 4096 windows are about 24 seconds of song at a mono rate of
// 22050 Hz.
constexpr size_t kFramesPerStep = 4096;
// The first window is centred this many hops before the song's first sample, so a sound that
// begins at once still rises out of silence.
constexpr int kLeadFrames = kHalf / kHop;
constexpr double kPi = 3.14159265358979323846;

// The attack of a sound is heard this long before the window whose change it shows most: the
// window reaches 23 ms ahead of its centre. Measured on our rendered songs (drums, piano, strings).
constexpr double kOnsetLagSeconds = -0.011;

// Silence maps to exactly 0 and quiet bins stay nearly linear, while for loud bins a difference of
// logs is a ratio: doubling the magnitude adds about 0.69. The magnitudes are not normalised, so a
// full-scale sine reaches about 256 and a log near 7.8.
float Log(float magnitude) { return std::log1p(10.0f * magnitude); }

// Fractional MIDI note number: 440 Hz gives 69 and 880 Hz gives 81. The floor of 1 Hz keeps the
// logarithm finite when the frequency is 0.
double MidiOf(double hz) { return 69 + 12 * std::log2(std::max(hz, 1.0) / 440.0); }

// A real FFT of kWindow samples through a complex one of half the size.
class RealFft {
  public:
    // Builds the tables once, so that a transform only looks values up.
    RealFft() {
        const int n = kHalf;
        int bits = 0;
        while ((1 << bits) < n) ++bits;
        // Where each input goes before the butterflies: its index with the bits mirrored. With 9
        // bits, 1 goes to 256 and 3 to 384.
        reverse_.resize(n);
        for (int i = 0; i < n; ++i) {
            int r = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (1 << b)) r |= 1 << (bits - 1 - b);
            reverse_[static_cast<size_t>(i)] = r;
        }
        // Roots of unity for the half-size transform. Shorter blocks use the same table with a
        // stride, so one table serves every pass.
        for (int j = 0; j < n / 2; ++j) {
            twRe_.push_back(static_cast<float>(std::cos(-2 * kPi * j / n)));
            twIm_.push_back(static_cast<float>(std::sin(-2 * kPi * j / n)));
        }
        // Runs to n inclusive because the last bin, at half the sample rate, is also an output and
        // needs its own factor.
        for (int k = 0; k <= n; ++k) {
            postRe_.push_back(static_cast<float>(std::cos(-2 * kPi * k / kWindow)));
            postIm_.push_back(static_cast<float>(std::sin(-2 * kPi * k / kWindow)));
        }
        // The half-sample offset makes the window symmetric and leaves no sample with a weight of
        // exactly zero.
        for (int i = 0; i < kWindow; ++i)
            hann_.push_back(
                static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / kWindow)));
        // Scratch space that Magnitudes overwrites on each call, so one instance must not serve
        // two threads at once.
        re_.resize(n);
        im_.resize(n);
    }

    // Magnitudes of bins 0..kHalf of the windowed `in` (kWindow samples).
    void Magnitudes(const float* in, float* out) {
        // Even samples become the real parts and odd samples the imaginary parts, which is what
        // lets 1024 real values fit a 512-point complex transform. They are stored in bit-reversed
        // order so that the passes below can work in place.
        const int n = kHalf;
        for (int i = 0; i < n; ++i) {
            const size_t r = static_cast<size_t>(reverse_[static_cast<size_t>(i)]);
            re_[r] = in[2 * i] * hann_[static_cast<size_t>(2 * i)];
            im_[r] = in[2 * i + 1] * hann_[static_cast<size_t>(2 * i + 1)];
        }
        // Each pass joins pairs of finished blocks into blocks twice as long. For len = 8 the
        // stride is 64, so j = 1 reads table entry 64, an angle of -45 degrees.
        for (int len = 2; len <= n; len <<= 1) {
            const int half = len / 2, step = n / len;
            for (int i = 0; i < n; i += len)
                for (int j = 0; j < half; ++j) {
                    const size_t a = static_cast<size_t>(i + j), b = a + static_cast<size_t>(half);
                    const float wr = twRe_[static_cast<size_t>(j * step)];
                    const float wi = twIm_[static_cast<size_t>(j * step)];
                    // The rotated value is kept apart because both outputs need it, and b is
                    // written before a since it still needs the old a.
                    const float vr = re_[b] * wr - im_[b] * wi, vi = re_[b] * wi + im_[b] * wr;
                    re_[b] = re_[a] - vr;
                    im_[b] = im_[a] - vi;
                    re_[a] += vr;
                    im_[a] += vi;
                }
        }
        // Separates the two interleaved sequences by comparing bin k with its mirror n - k, then
        // joins them with the post factors. The remainders send both k = 0 and k = n to entry 0,
        // where the factors 1 and -1 give the lowest and the highest bin.
        for (int k = 0; k <= n; ++k) {
            const size_t a = static_cast<size_t>(k % n), b = static_cast<size_t>((n - k) % n);
            // Even and odd halves of the real sequence's spectrum.
            const float er = 0.5f * (re_[a] + re_[b]), ei = 0.5f * (im_[a] - im_[b]);
            const float orr = 0.5f * (im_[a] + im_[b]), oi = -0.5f * (re_[a] - re_[b]);
            const float wr = postRe_[static_cast<size_t>(k)], wi = postIm_[static_cast<size_t>(k)];
            const float xr = er + orr * wr - oi * wi, xi = ei + orr * wi + oi * wr;
            out[k] = std::sqrt(xr * xr + xi * xi);
        }
    }

  private:
    std::vector<int> reverse_;
    std::vector<float> twRe_, twIm_, postRe_, postIm_, hann_, re_, im_;
};

// How one semitone band reads the spectrum. High bands hold whole bins, but low ones can be
// narrower than a bin and are then interpolated at their centre.
struct BandBins {
    int first = 0, last = -1;  // bins inside the semitone; none when last < first
    double at = 0;             // else the fractional bin of its centre
};

// Takes its argument by value because the selection reorders it. An even count gives the upper of
// the two middle values, so {1, 2, 3, 4} gives 3; an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
}

}  // namespace

// Channels and rate are raised to at least 1, which keeps the divisions in Downmix defined.
SongAnalyser::SongAnalyser(std::span<const float> samples, int channels, int rate)
    : samples_(samples), channels_(std::max(1, channels)), rate_(std::max(1, rate)) {}

// The shares are fixed guesses of each stage's cost; only the spectra move smoothly, from 0.05 to
// 0.9. Halfway through the windows it reports 0.475.
double SongAnalyser::Progress() const {
    switch (stage_) {
        case Stage::Downmix:
            return 0;
        case Stage::Spectra:
            return 0.05 + 0.85 * (frames_ ? static_cast<double>(nextFrame_) / frames_ : 1);
        case Stage::Onsets:
            return 0.9;
        case Stage::Beats:
            return 0.95;
        case Stage::Done:
            return 1;
    }
    return 1;
}

// Runs one stage, or one batch of windows in the spectra stage, and returns true once everything
// is done. Further calls then change nothing. Downmix has to come first, as it sets the frame
// count and sizes the arrays the later stages index.
bool SongAnalyser::Step() {
    switch (stage_) {
        case Stage::Downmix:
            Downmix();
            stage_ = Stage::Spectra;
            break;
        case Stage::Spectra:
            SpectraStep();
            if (nextFrame_ >= frames_) stage_ = Stage::Onsets;
            break;
        case Stage::Onsets:
            FindOnsets();
            stage_ = Stage::Beats;
            break;
        case Stage::Beats:
            TrackBeats();
            mono_ = {};
            stage_ = Stage::Done;
            break;
        case Stage::Done:
            break;
    }
    return stage_ == Stage::Done;
}

// Blocks until the whole song is analysed; a caller that has to stay responsive calls Step itself.
Analysis SongAnalyser::Analyse(std::span<const float> samples, int channels, int rate) {
    SongAnalyser analyser(samples, channels, rate);
    while (!analyser.Step()) {
    }
    return analyser.result_;
}

// The flux of a frame is the change since the frame before, so it belongs half a hop earlier than
// the window's centre. Subtracting the negative lag then moves the time 11 ms later. With a 5.8 ms
// hop, frame 104 becomes 99.5 * 5.8 ms + 11 ms, about 0.589 s.
double SongAnalyser::FrameSeconds(double frame) const {
    return (frame - kLeadFrames - 0.5) * hopSeconds_ - kOnsetLagSeconds;
}

// The exact inverse of FrameSeconds. The result is fractional and can lie outside the song, so
// callers round it and check or clamp its range.
double SongAnalyser::FrameOf(double seconds) const {
    return (seconds + kOnsetLagSeconds) / hopSeconds_ + 0.5 + kLeadFrames;
}

// Averages all channels, and at 32 kHz or more also two neighbouring moments, into each mono
// sample. For 48 kHz stereo that is four values per sample and a mono rate of 24 kHz.
void SongAnalyser::Downmix() {
    const int decimation = rate_ >= 32000 ? 2 : 1;
    // A last frame with channels missing is dropped by the division.
    const size_t frames = samples_.size() / static_cast<size_t>(channels_);
    result_.seconds = static_cast<double>(frames) / rate_;
    const size_t step = static_cast<size_t>(decimation * channels_);
    mono_.resize(frames / static_cast<size_t>(decimation));
    const float scale = 1.0f / static_cast<float>(step);
    float peak = 0;
    for (size_t i = 0; i < mono_.size(); ++i) {
        const float* s = samples_.data() + i * step;
        float sum = 0;
        for (size_t j = 0; j < step; ++j) {
            sum += s[j];
            // The peak is taken from the values as given, before averaging can lower it.
            peak = std::max(peak, std::abs(s[j]));
        }
        mono_[i] = sum * scale;
    }
    result_.peak = peak;
    hopSeconds_ = static_cast<double>(kHop * decimation) / rate_;
    // Ten seconds at 44100 Hz give 220500 mono samples and 1722 + 1 + 4 = 1727 frames. Even an
    // empty song has five, all silent, so the later stages have frames to read.
    frames_ = mono_.size() / kHop + 1 + kLeadFrames;
    flux_.assign(frames_, 0);
    lowFlux_.assign(frames_, 0);
    centroid_.assign(frames_, 0);
    bands_.assign(frames_ * kBands, 0);
    // Zeros stand for the silence before the song. The first window lies wholly before sample 0,
    // so its flux is 0 too.
    previousLog_.assign(kHalf + 1, 0);
}

// Handles the next batch of windows. For each it keeps the spectral rise (flux), the same for the
// low bins, the centre of gravity of the spectrum and the level of each semitone.
void SongAnalyser::SpectraStep() {
    // The tables are built once per thread, and the scratch buffers inside are never shared
    // between threads.
    static thread_local RealFft fft;
    const double monoRate = 1.0 / (hopSeconds_ / kHop);
    const double binHz = monoRate / kWindow;
    std::array<BandBins, kBands> bins;
    for (int p = 0; p < kBands; ++p) {
        const double hz = 440 * std::pow(2.0, (kLowestBand + p - 69) / 12.0);
        BandBins& b = bins[static_cast<size_t>(p)];
        // A band reaches half a semitone to either side of its note. With bins 21.5 Hz wide, A4
        // covers bins 20 to 21, whereas D2 (73.4 Hz) would start at 4 and end at 3; it has no bin
        // and is read at position 3.41, between bins 3 and 4.
        b.first = static_cast<int>(std::ceil(hz * std::pow(2.0, -1 / 24.0) / binHz));
        b.last =
            std::min(kHalf, static_cast<int>(std::floor(hz * std::pow(2.0, 1 / 24.0) / binHz)));
        b.at = hz / binHz;
    }
    // Bins above 8 kHz add nothing to the flux, and those up to 150 Hz also feed the low flux. Bin
    // 0 is left out of both, since it holds only a constant offset.
    const int lastFluxBin = std::min(kHalf, static_cast<int>(8000 / binHz));
    const int lastLowBin = static_cast<int>(150 / binHz);

    std::vector<float> window(kWindow), magnitude(kHalf + 1), logs(kHalf + 1);
    const size_t end = std::min(frames_, nextFrame_ + kFramesPerStep);
    for (size_t k = nextFrame_; k < end; ++k) {
        // Signed, because the first windows are centred before the song; whatever falls outside
        // the signal reads as silence.
        const long centre = (static_cast<long>(k) - kLeadFrames) * kHop;
        for (int i = 0; i < kWindow; ++i) {
            const long at = centre - kHalf + i;
            window[static_cast<size_t>(i)] = at >= 0 && at < static_cast<long>(mono_.size())
                                                 ? mono_[static_cast<size_t>(at)]
                                                 : 0;
        }
        fft.Magnitudes(window.data(), magnitude.data());
        float flux = 0, low = 0;
        double power = 0, moment = 0;
        for (int b = 0; b <= kHalf; ++b) {
            const size_t i = static_cast<size_t>(b);
            logs[i] = Log(magnitude[i]);
            // Only increases count, so a sound dying away cannot cancel another that begins in the
            // same window.
            const float rise = std::max(0.0f, logs[i] - previousLog_[i]);
            if (b >= 1 && b <= lastFluxBin) flux += rise;
            if (b >= 1 && b <= lastLowBin) low += rise;
            const double p = static_cast<double>(magnitude[i]) * magnitude[i];
            power += p;
            moment += p * b;
        }
        flux_[k] = flux;
        lowFlux_[k] = low;
        // The power-weighted mean bin, as a MIDI number. Near silence it is set to 0 rather than
        // to a quotient of tiny values.
        centroid_[k] = power > 1e-9 ? static_cast<float>(MidiOf(moment / power * binHz)) : 0.0f;
        float* band = &bands_[k * kBands];
        for (int p = 0; p < kBands; ++p) {
            const BandBins& b = bins[static_cast<size_t>(p)];
            float value = 0;
            if (b.last >= b.first) {
                for (int i = b.first; i <= b.last; ++i)
                    value = std::max(value, magnitude[static_cast<size_t>(i)]);
            } else {
                const int i = static_cast<int>(b.at);
                const float f = static_cast<float>(b.at - i);
                value = magnitude[static_cast<size_t>(i)] * (1 - f) +
                        magnitude[static_cast<size_t>(std::min(kHalf, i + 1))] * f;
            }
            band[p] = Log(value);
        }
        // The next window compares itself with this one. Because the field outlives the call, the
        // first window of the next batch continues without a false rise; the swapped-out buffer is
        // fully rewritten before it is read.
        previousLog_.swap(logs);
    }
    nextFrame_ = end;
}

// Picks the frames whose flux is a local maximum and clearly above its surroundings, thins out
// those too close together, then refines and describes each. The onsets come out in rising time,
// which TrackBeats depends on.
void SongAnalyser::FindOnsets() {
    const size_t n = frames_;
    std::vector<double> sorted(flux_.begin(), flux_.end());
    std::sort(sorted.begin(), sorted.end());
    // The 97th percentile serves as the song's loud level, so that one extreme crash does not
    // raise the threshold for everything else. When even this is almost 0 no onsets are produced,
    // and TrackBeats falls back to an even grid.
    const double high = sorted.empty() ? 0 : sorted[sorted.size() * 97 / 100];
    if (high <= 1e-6) return;
    const double delta = 0.08 * high;
    // A sliding mean over 0.35 s around each window: an attack stands out of what surrounds it.
    constexpr long kAround = 30;
    // prefix[b] - prefix[a] is the sum over frames a to b - 1, so each mean costs the same however
    // wide its window is.
    std::vector<double> prefix(n + 1, 0);
    for (size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + flux_[k];
    std::vector<size_t> peaks;
    // The first and last frames are skipped because the refinement below reads both neighbours.
    for (size_t k = 1; k + 1 < n; ++k) {
        const float f = flux_[k];
        bool isPeak = f > 0;
        for (long d = -3; d <= 3 && isPeak; ++d) {
            const long j = static_cast<long>(k) + d;
            if (d == 0 || j < 0 || j >= static_cast<long>(n)) continue;
            // Strict against earlier frames but not later ones, so a run of equal values yields
            // one peak, its first frame.
            isPeak = d < 0 ? f > flux_[static_cast<size_t>(j)] : f >= flux_[static_cast<size_t>(j)];
        }
        if (!isPeak) continue;
        const size_t a = static_cast<size_t>(std::max(0L, static_cast<long>(k) - kAround));
        // The window is cut at the ends of the song, and the mean is taken over the frames really
        // inside it, at most 61.
        const size_t b = std::min(n, k + kAround + 1);
        const double mean = (prefix[b] - prefix[a]) / static_cast<double>(b - a);
        if (f < mean + delta) continue;
        // Two attacks closer than 50 ms are one: the stronger stays. A weak rise soon after a
        // strong one is the same sound still swelling (a bowed or blown note), not a new one.
        if (!peaks.empty()) {
            // With a 5.8 ms hop, peaks up to 8 frames apart are merged. From there up to 17 frames
            // a peak survives only if it has at least 40% of the earlier one's flux.
            const double after = static_cast<double>(k - peaks.back()) * hopSeconds_;
            if (after < 0.05) {
                if (f > flux_[peaks.back()]) peaks.back() = k;
                continue;
            }
            if (after < 0.1 && 2.5 * f < flux_[peaks.back()]) continue;
        }
        peaks.push_back(k);
    }
    for (size_t k : peaks) {
        Onset onset;
        const double a = flux_[k - 1], b = flux_[k], c = flux_[k + 1];
        // Places the peak between frames at the top of a parabola through three values. For 2, 4,
        // 3 the curve is -3 and the shift 0.5 * (2 - 3) / -3 = 0.17 of a frame, towards the larger
        // neighbour.
        const double curve = a - 2 * b + c;
        const double shift = curve < 0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0;
        onset.seconds = std::max(0.0, FrameSeconds(static_cast<double>(k) + shift));
        DescribeOnset(onset, k);
        result_.onsets.push_back(onset);
    }
    std::vector<double> strengths;
    for (const Onset& o : result_.onsets) strengths.push_back(o.strength);
    // Strengths become relative to the song's typical onset, which gets 1, so quiet and loud
    // recordings compare alike. The floor keeps the divisor above zero.
    const double median = std::max(1e-9, Median(strengths));
    for (Onset& o : result_.onsets) o.strength /= median;
}

// Fills in everything about an onset but its time. The strength stays raw flux here, since
// FindOnsets can scale it only once all onsets are known.
void SongAnalyser::DescribeOnset(Onset& onset, size_t k) const {
    const size_t n = frames_;
    onset.strength = flux_[k];
    onset.lowShare = flux_[k] > 0 ? lowFlux_[k] / flux_[k] : 0;
    // Read two frames late, when more of the new sound fills the window.
    onset.centroid = centroid_[std::min(n - 1, k + 2)];
    // Averages the bands over a range of frames, ignoring those outside the song; with none left
    // the result stays zero.
    auto average = [&](long from, long to, std::array<float, kBands>& out) {
        out.fill(0);
        int count = 0;
        for (long j = from; j <= to; ++j) {
            if (j < 0 || j >= static_cast<long>(n)) continue;
            const float* band = &bands_[static_cast<size_t>(j) * kBands];
            for (int p = 0; p < kBands; ++p) out[static_cast<size_t>(p)] += band[p];
            ++count;
        }
        if (count)
            for (float& v : out) v /= static_cast<float>(count);
    };
    std::array<float, kBands> pre, post;
    const long at = static_cast<long>(k);
    // Five frames before and five after, with a gap around k so that the attack itself blurs
    // neither picture.
    average(at - 7, at - 3, pre);
    average(at + 2, at + 6, post);
    // The pitch of the sound that begins: the one whose harmonics rise most at the attack (a
    // sung or played note lights its fundamental and the partials above it), among the pitches
    // a tune is sung or played in.
    constexpr std::array<int, 5> kPartials = {0, 12, 19, 24, 28};
    // Weights for the partials above, whose semitone offsets approximate 1, 2, 3, 4 and 5 times
    // the fundamental.
    constexpr std::array<float, 5> kWeights = {1.0f, 0.8f, 0.6f, 0.5f, 0.4f};
    constexpr int kLowestPitch = 48, kHighestPitch = 96;
    auto harmonics = [&](const auto& value, int p) {
        float s = 0;
        for (size_t h = 0; h < kPartials.size(); ++h) {
            // Never negative, as the lowest pitch lies 12 bands above the lowest band. Partials
            // above the top band are skipped: pitch 96 counts its fundamental alone, since its
            // octave would be band 72.
            const int band = p + kPartials[h] - kLowestBand;
            if (band < kBands) s += kWeights[h] * value(static_cast<size_t>(band));
        }
        return s;
    };
    int best = -1;
    float bestRise = 0;
    std::vector<float> saliences;
    for (int p = kLowestPitch; p <= kHighestPitch; ++p) {
        const float rise = harmonics([&](size_t b) { return std::max(0.0f, post[b] - pre[b]); }, p);
        saliences.push_back(harmonics([&](size_t b) { return post[b]; }, p));
        // Strictly greater, so on a tie the lower pitch wins, and best stays -1 when no band rose.
        if (rise > bestRise) bestRise = rise, best = p;
    }
    if (best < 0) {  // nothing rose: a re-strike of what already sounds
        best =
            kLowestPitch + static_cast<int>(std::max_element(saliences.begin(), saliences.end()) -
                                            saliences.begin());
    }
    const float bestSalience = saliences[static_cast<size_t>(best - kLowestPitch)];
    std::vector<float> sorted = saliences;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    // How far the chosen pitch stands out of the middle one: a salience of 10 against a median of
    // 4 gives 0.6. When all pitches are about equally strong, as in noise, it nears 0.
    onset.tonality =
        bestSalience > 0 ? std::clamp((bestSalience - median) / bestSalience, 0.0f, 1.0f) : 0;
    onset.pitch = best;
    const size_t band = static_cast<size_t>(best - kLowestBand);
    onset.newPitch = post[band] - pre[band] > 0.5f;
    // The note lasts while its fundamental stays within 12 dB of where it stood after the attack.
    float top = 0;
    // The reference level is the highest over several frames, because the fundamental may still be
    // building up after the attack.
    for (size_t j = k + 2; j < std::min(n, k + 9); ++j)
        top = std::max(top, bands_[j * kBands + band]);
    // The search stops four seconds after the attack, or at the end of the song.
    const size_t most = std::min(n, k + static_cast<size_t>(4.0 / hopSeconds_));
    size_t end = k + 2, below = 0;
    for (size_t j = k + 2; j < most; ++j) {
        // Three low frames in a row end the note, so a short dip, such as a beating tone makes,
        // does not cut it.
        below = bands_[j * kBands + band] < top - 1.2f ? below + 1 : 0;
        if (below >= 3) break;
        end = j;
    }
    onset.sustainSeconds = static_cast<double>(end - k) * hopSeconds_;
}

// Estimates a local period around each moment, chains the frames that best fit both periods and
// attacks, repairs and aligns that chain, and stretches it over the whole song. Bar position and
// tempo are read from the finished list.
void SongAnalyser::TrackBeats() {
    const auto& onsets = result_.onsets;
    const double fallbackPeriod = 0.5;
    // Too few onsets to hear a tempo from: beats every half second from 0, reaching past the end,
    // at 120 beats a minute. Even a song of no length gets one beat.
    if (onsets.size() < 8) {
        for (double t = 0; t < result_.seconds + fallbackPeriod; t += fallbackPeriod)
            result_.beats.push_back(t);
        result_.bpm = 120;
        return;
    }
    const size_t n = frames_;
    // The onset envelope: how much each window rises above its surroundings, in units of its
    // spread over the song.
    std::vector<double> envelope(n, 0);
    {
        constexpr long kAround = 30;
        std::vector<double> prefix(n + 1, 0);
        for (size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + flux_[k];
        double sum = 0, squares = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t a = static_cast<size_t>(std::max(0L, static_cast<long>(k) - kAround));
            const size_t b = std::min(n, k + kAround + 1);
            envelope[k] =
                std::max(0.0, flux_[k] - (prefix[b] - prefix[a]) / static_cast<double>(b - a));
            sum += envelope[k];
            squares += envelope[k] * envelope[k];
        }
        // Dividing by the spread makes the envelope independent of loudness, which the fixed
        // kTightness below needs to weigh attacks against uneven steps. The floor keeps a flat
        // envelope from dividing by zero.
        const double mean = sum / n, spread = std::sqrt(std::max(1e-12, squares / n - mean * mean));
        for (double& e : envelope) e /= spread;
    }
    const double framesPerSecond = 1 / hopSeconds_;
    // Only the stretch between the first and last onset is tracked; silence around it holds no
    // evidence of tempo.
    const long first = std::max(0L, std::lround(FrameOf(onsets.front().seconds)));
    const long last =
        std::min(static_cast<long>(n) - 1, std::lround(FrameOf(onsets.back().seconds)) + 2);

    // The beat's period around each moment: the lag (60 to 180 beats a minute) at which the
    // envelope best matches itself over 8 seconds, leaning towards 120 beats a minute as a
    // listener does.
    const long minLag = static_cast<long>(framesPerSecond * 60 / 180);
    const long maxLag = static_cast<long>(std::ceil(framesPerSecond * 60 / 60));
    const double lag120 = framesPerSecond * 0.5;
    const long half = static_cast<long>(4 * framesPerSecond);
    const long every = static_cast<long>(0.5 * framesPerSecond);
    std::vector<std::pair<long, double>> periods;  // (centre frame, period in frames)
    // Sized for twice the longest lag, because score also looks at the doubled lag.
    std::vector<double> match(static_cast<size_t>(2 * maxLag + 2));
    // The period over frames a..b, and how clearly it stands out of the other lags.
    auto estimate = [&](long a, long b) {
        for (long lag = minLag; lag <= 2 * maxLag + 1; ++lag) {
            double s = 0;
            for (long i = a; i + lag <= b; ++i)
                s += envelope[static_cast<size_t>(i)] * envelope[static_cast<size_t>(i + lag)];
            // Divided by the number of pairs compared, otherwise short lags would win simply by
            // having more of them. A lag that does not fit the range scores 0.
            match[static_cast<size_t>(lag)] =
                b - a > lag ? s / static_cast<double>(b - a - lag + 1) : 0;
        }
        // A true beat also repeats after two beats, so half the match at the doubled lag is added.
        // The bell-shaped weight falls with the distance from 120 in octaves: 60 beats a minute
        // keeps about 54%.
        auto score = [&](long lag) {
            const double octaves = std::log2(lag / lag120);
            return (match[static_cast<size_t>(lag)] + 0.5 * match[static_cast<size_t>(2 * lag)]) *
                   std::exp(-0.5 * octaves * octaves / (0.9 * 0.9));
        };
        long bestLag = minLag;
        double bestScore = -1, sum = 0;
        for (long lag = minLag; lag <= maxLag; ++lag) {
            const double s = score(lag);
            sum += s;
            if (s > bestScore) bestScore = s, bestLag = lag;
        }
        double period = static_cast<double>(bestLag);
        if (bestLag > minLag && bestLag < maxLag) {
            const double l = score(bestLag - 1), m = bestScore, r = score(bestLag + 1);
            const double curve = l - 2 * m + r;
            if (curve < 0) period += std::clamp(0.5 * (l - r) / curve, -0.5, 0.5);
        }
        const double mean = sum / static_cast<double>(maxLag - minLag + 1);
        // The second value is the best score over the mean score. It lets windows of different
        // content be compared.
        return std::pair(period, mean > 0 ? bestScore / mean : 0.0);
    };
    // The bound reaches beyond last so that one centre, pulled back onto it, covers the end.
    for (long centre = first; centre <= last + every - 1; centre += every) {
        const long c = std::min(centre, last);
        // Near a change of tempo the side of the moment that keeps one tempo hears it clearer
        // than a window over both.
        auto [period, contrast] = estimate(std::max(first, c - half), std::min(last, c + half));
        for (const auto& [a, b] :
             {std::pair(std::max(first, c - half), c), std::pair(c, std::min(last, c + half))}) {
            // A side shorter than about two seconds holds too few beats to judge. Longer ones must
            // be over 10% clearer to replace the current estimate.
            if (b - a < half / 2) continue;
            const auto [p, k] = estimate(a, b);
            if (k > 1.1 * contrast) period = p, contrast = k;
        }
        periods.push_back({c, period});
        if (c == last) break;
    }
    // A median over five neighbours keeps a tempo change sharp and drops a stray estimate.
    std::vector<double> smooth(periods.size());
    for (size_t i = 0; i < periods.size(); ++i) {
        std::vector<double> around;
        for (size_t j = i >= 2 ? i - 2 : 0; j <= std::min(periods.size() - 1, i + 2); ++j)
            around.push_back(periods[j].second);
        smooth[i] = Median(around);
    }
    // The smoothed period of the nearest centre, with frames beyond either end using the outermost
    // one.
    auto periodAt = [&](long frame) {
        const size_t i =
            std::min(periods.size() - 1,
                     static_cast<size_t>(std::max(0L, (frame - first + every / 2) / every)));
        return smooth[i];
    };

    // Beats by dynamic programming: each beat is worth its onset, and a step between beats costs
    // the more the further it strays from the period there.
    const size_t span = static_cast<size_t>(last - first + 1);
    // total is the worth of the best chain of beats that ends at a frame, and back is the beat
    // before it, or -1 where a chain starts.
    std::vector<double> total(span, 0);
    std::vector<long> back(span, -1);
    constexpr double kTightness = 100;
    for (long k = first; k <= last; ++k) {
        const size_t i = static_cast<size_t>(k - first);
        const double period = periodAt(k);
        double best = 0;
        long from = -1;
        // The previous beat is sought from half a period to two periods back. A step 10% too long
        // costs 100 * ln(1.1)^2 = 0.9, and one of double length costs 48.
        for (long j = k - static_cast<long>(2 * period); j <= k - static_cast<long>(period / 2);
             ++j) {
            if (j < first) continue;
            const double stray = std::log((k - j) / period);
            const double s = total[static_cast<size_t>(j - first)] - kTightness * stray * stray;
            if (from < 0 || s > best) best = s, from = j;
        }
        // A chain whose worth after the step is not above zero is dropped and a new one starts
        // here, so a poor opening does not burden later beats.
        total[i] = envelope[static_cast<size_t>(k)] + (from >= 0 ? std::max(0.0, best) : 0);
        back[i] = from >= 0 && best > 0 ? from : -1;
    }
    // The last beat lies within one period of the end; among those frames the chain worth most is
    // taken.
    long end = last;
    for (long k = last; k >= std::max(first, last - static_cast<long>(periodAt(last))); --k)
        if (total[static_cast<size_t>(k - first)] > total[static_cast<size_t>(end - first)])
            end = k;
    std::vector<double> beats;
    // Follows the links from the last beat to the first, so the list comes out backwards and is
    // then reversed.
    for (long k = end; k >= 0; k = back[static_cast<size_t>(k - first)]) {
        beats.push_back(FrameSeconds(static_cast<double>(k)));
        if (back[static_cast<size_t>(k - first)] < 0) break;
    }
    std::reverse(beats.begin(), beats.end());
    // Where the tempo changes the period heard around it lags behind, and a beat may be skipped:
    // a step that holds two or more of the beats on either side gets them back.
    {
        std::vector<double> filled;
        auto step = [&](size_t i) { return beats[i + 1] - beats[i]; };
        for (size_t i = 0; i + 1 < beats.size(); ++i) {
            filled.push_back(beats[i]);
            std::vector<double> left, right;
            for (size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) left.push_back(step(j));
            for (size_t j = i + 1; j < std::min(beats.size() - 1, i + 4); ++j)
                right.push_back(step(j));
            // The large value means no neighbouring steps exist, and then nothing is inserted.
            double period = 1e9;
            if (!left.empty()) period = Median(left);
            if (!right.empty()) period = std::min(period, Median(right));
            // With neighbours 0.5 s apart, a step of 1.0 s is split in two by one added beat,
            // while 0.7 s rounds to one part and stays.
            const long parts = period < 1e8 ? std::lround(step(i) / period) : 1;
            for (long p = 1; p < parts; ++p)
                filled.push_back(beats[i] +
                                 step(i) * static_cast<double>(p) / static_cast<double>(parts));
        }
        filled.push_back(beats.back());
        beats = std::move(filled);
    }

    // Each beat moves onto the attack that makes it, when one is near; a beat with none lies
    // between its neighbours.
    std::vector<bool> onOnset(beats.size(), false);
    // Only moves forward: both lists rise in time, so an attack too early for one beat is too
    // early for those that follow.
    size_t o = 0;
    for (size_t i = 0; i < beats.size(); ++i) {
        while (o < onsets.size() && onsets[o].seconds < beats[i] - 0.035) ++o;
        double best = -1;
        for (size_t j = o; j < onsets.size() && onsets[j].seconds <= beats[i] + 0.035; ++j) {
            const double s =
                onsets[j].strength * (1 - std::abs(onsets[j].seconds - beats[i]) / 0.07);
            if (s > best) best = s, beats[i] = onsets[j].seconds, onOnset[i] = true;
        }
    }
    for (size_t i = 0; i < beats.size(); ++i) {
        if (onOnset[i]) continue;
        // The nearest beats on either side that sit on an attack. With those at 1.0 s and 2.5 s
        // three beats apart, the two between go to 1.5 s and 2.0 s. At the ends, where one side
        // has none, a beat keeps its tracked time.
        size_t a = i, b = i;
        while (a > 0 && !onOnset[a]) --a;
        while (b + 1 < beats.size() && !onOnset[b]) ++b;
        if (onOnset[a] && onOnset[b] && a < i && i < b)
            beats[i] = beats[a] + (beats[b] - beats[a]) * static_cast<double>(i - a) /
                                      static_cast<double>(b - a);
    }
    // Before the first beat and after the last the song keeps its first and last tempo.
    auto periodOf = [&](size_t from, size_t to) {
        std::vector<double> steps;
        for (size_t i = from; i + 1 < to && i + 1 < beats.size(); ++i)
            steps.push_back(beats[i + 1] - beats[i]);
        return steps.empty() ? 0.5 : Median(steps);
    };
    const double before = periodOf(0, 5),
                 after = periodOf(beats.size() >= 5 ? beats.size() - 5 : 0, beats.size());
    std::vector<double> lead;
    // Beats are laid backwards to the start of the song. Inserting them shifts every index, so
    // onOnset no longer matches beats after this point.
    for (double t = beats.front() - before; t >= 0; t -= before) lead.push_back(t);
    std::reverse(lead.begin(), lead.end());
    beats.insert(beats.begin(), lead.begin(), lead.end());
    while (beats.back() < result_.seconds + after) beats.push_back(beats.back() + after);
    // The median step of the whole list, so a few odd steps do not matter: 0.5 s gives 120.
    result_.bpm = 60 / periodOf(0, beats.size());

    // The bar line is where the low drums strike: of the four beats of a bar, the one whose
    // attacks reach lowest and loudest.
    std::array<double, 4> weight{};
    // Sums the low flux for each of the four positions, assuming four beats to a bar. It must
    // follow the insertion of the leading beats, because the position is counted from the final
    // first beat.
    for (size_t i = 0; i < beats.size(); ++i) {
        const long k = std::lround(FrameOf(beats[i]));
        if (k < 0 || k >= static_cast<long>(n)) continue;
        double s = 0;
        // Looks two frames to either side, since a beat's time seldom falls exactly on a flux
        // peak.
        for (long j = std::max(0L, k - 2); j <= std::min(static_cast<long>(n) - 1, k + 2); ++j)
            s = std::max(s, static_cast<double>(lowFlux_[static_cast<size_t>(j)]));
        weight[i % 4] += s;
    }
    // An index from 0 to 3 into the beats; when no low sound decides, it is 0.
    result_.firstBarBeat =
        static_cast<int>(std::max_element(weight.begin(), weight.end()) - weight.begin());
    result_.beats = std::move(beats);
}

}  // namespace song_analysis

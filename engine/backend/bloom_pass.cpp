#include "engine/backend/bloom_pass.h"

#include <algorithm>
#include <cmath>

namespace engine::backend {
namespace {

constexpr int kGlowWidth = 135;  // halo pixels across the frame
constexpr int kBlurRadius = 3;   // halo pixels, per box pass

}  // namespace

void BloomPass::Glow(const uint32_t* pixels, int pitch, int width, int height, float threshold,
                     float intensity) {
    Begin(width, height, threshold, intensity);
    AddRows(pixels, pitch, 0, height);
    Finish();
}

void BloomPass::Begin(int width, int height, float threshold, float intensity) {
    width_ = width;
    height_ = height;
    intensity_ = intensity;
    factor_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / kGlowWidth)));
    gw_ = (width + factor_ - 1) / factor_;
    gh_ = (height + factor_ - 1) / factor_;
    sums_.assign(static_cast<size_t>(gw_) * gh_ * 3, 0);
    any_ = false;
    // Each pixel gives its colour weighted by how far its brightest channel passes the
    // threshold, so a white note glows fully and a grey stage not at all. The halo is blurred
    // far wider than a cell, so four pixels of each cell stand for all of it.
    const int t = std::clamp(static_cast<int>(std::lround(threshold * 255)), 0, 254);
    for (int v = 0; v < 256; ++v) weight_[v] = v <= t ? 0 : (v - t) * 256 / (255 - t);
    step_ = std::max(1, factor_ / 2);
}

void BloomPass::AddRows(const uint32_t* rows, int pitch, int firstRow, int count) {
    if (width_ <= 0 || height_ <= 0 || intensity_ <= 0) return;
    for (int y = std::max(0, firstRow); y < std::min(height_, firstRow + count); ++y) {
        if (y % factor_ % step_ != 0) continue;  // not one of the cell's rows that are read
        const uint32_t* row = rows + static_cast<size_t>(y - firstRow) * pitch;
        uint32_t* cells = &sums_[static_cast<size_t>(y / factor_) * gw_ * 3];
        for (int x = 0; x < width_; x += step_) {
            const uint32_t p = row[x];
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const int w = weight_[std::max({r, g, b})];
            if (w == 0) continue;
            uint32_t* cell = &cells[static_cast<size_t>(x / factor_) * 3];
            cell[0] += r * w;
            cell[1] += g * w;
            cell[2] += b * w;
            any_ = true;
        }
    }
}

void BloomPass::Finish() {
    const size_t cells = static_cast<size_t>(gw_) * gh_;
    if (!any_) return;
    r_.resize(cells);
    g_.resize(cells);
    b_.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        r_[i] = static_cast<float>(sums_[i * 3]);
        g_[i] = static_cast<float>(sums_[i * 3 + 1]);
        b_[i] = static_cast<float>(sums_[i * 3 + 2]);
    }
    Blur(r_);
    Blur(g_);
    Blur(b_);

    // Averaged over its cell, scaled by the intensity, as bytes.
    const int perCell = ((factor_ + step_ - 1) / step_) * ((factor_ + step_ - 1) / step_);
    const float scale = intensity_ / 10.0f / (256.0f * perCell);
    packed_.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        auto byte = [&](float v) { return static_cast<uint32_t>(std::min(255.0f, v * scale)); };
        packed_[i] = 0xff000000u | byte(r_[i]) << 16 | byte(g_[i]) << 8 | byte(b_[i]);
    }
}

// Two passes of a box along rows and then columns come close to a Gaussian blur.
void BloomPass::Blur(std::vector<float>& c) {
    scratch_.resize(c.size());
    const float norm = 1.0f / (2 * kBlurRadius + 1);
    auto pass = [&](const float* in, float* out, int n, int stride) {
        float sum = 0;
        for (int i = -kBlurRadius; i <= kBlurRadius; ++i)
            if (i >= 0 && i < n) sum += in[i * stride];
        for (int i = 0; i < n; ++i) {
            out[i * stride] = sum * norm;
            const int add = i + kBlurRadius + 1, drop = i - kBlurRadius;
            if (add < n) sum += in[add * stride];
            if (drop >= 0) sum -= in[drop * stride];
        }
    };
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < gh_; ++y)
            pass(&c[static_cast<size_t>(y) * gw_], &scratch_[static_cast<size_t>(y) * gw_], gw_, 1);
        for (int x = 0; x < gw_; ++x) pass(&scratch_[x], &c[x], gh_, gw_);
    }
}

void BloomPass::AddTo(uint32_t* pixels, int pitch) const {
    if (!any_) return;
    // Halo pixel centres sit at (i + 0.5) x factor. Each halo row is first stretched across the
    // frame's width; each frame row then blends the two stretched rows around it, byte by byte,
    // in a loop the compiler turns into vector instructions.
    struct Tap {
        int i0, i1, w1;  // w1 in 1/256ths
    };
    auto taps = [&](int n, int cells) {
        std::vector<Tap> out(n);
        for (int x = 0; x < n; ++x) {
            const float at = std::max(0.0f, (x + 0.5f) / factor_ - 0.5f);
            const int i0 = std::min(static_cast<int>(at), cells - 1);
            const int i1 = std::min(i0 + 1, cells - 1);
            out[x] = {i0, i1, static_cast<int>(std::lround((at - i0) * 256))};
        }
        return out;
    };
    const std::vector<Tap> xs = taps(width_, gw_), ys = taps(height_, gh_);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    stretched_.resize(static_cast<size_t>(gh_) * rowBytes);
    lit_.assign(gh_, 0);
    for (int gy = 0; gy < gh_; ++gy) {
        const uint32_t* src = &packed_[static_cast<size_t>(gy) * gw_];
        uint8_t* out = &stretched_[gy * rowBytes];
        for (int gx = 0; gx < gw_; ++gx) lit_[gy] |= (src[gx] & 0xffffff) != 0;
        if (!lit_[gy]) continue;
        for (int x = 0; x < width_; ++x) {
            const Tap t = xs[x];
            for (int c = 0; c < 3; ++c) {
                const int a = (src[t.i0] >> (8 * c)) & 0xff, b = (src[t.i1] >> (8 * c)) & 0xff;
                out[x * 4 + c] = static_cast<uint8_t>((a * (256 - t.w1) + b * t.w1) >> 8);
            }
            out[x * 4 + 3] = 0;  // the frame keeps its alpha
        }
    }
    for (int y = 0; y < height_; ++y) {
        const Tap t = ys[y];
        if (!lit_[t.i0] && !lit_[t.i1]) continue;  // most of a dark frame has no halo
        const uint8_t* top = &stretched_[t.i0 * rowBytes];
        const uint8_t* bottom = &stretched_[t.i1 * rowBytes];
        if (!lit_[t.i0]) top = bottom;
        if (!lit_[t.i1]) bottom = top;
        uint8_t* row = reinterpret_cast<uint8_t*>(pixels + static_cast<size_t>(y) * pitch);
        // The blend fits in 16 bits (255 x 256 at most), so the vectors hold 16-bit lanes: twice
        // the bytes a step of 32-bit ones would.
        const uint16_t w1 = static_cast<uint16_t>(t.w1), w0 = static_cast<uint16_t>(256 - w1);
        for (size_t i = 0; i < rowBytes; ++i) {
            const uint16_t h = static_cast<uint16_t>(top[i] * w0 + bottom[i] * w1) >> 8;
            const uint16_t v = static_cast<uint16_t>(row[i] + h);
            row[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine::backend

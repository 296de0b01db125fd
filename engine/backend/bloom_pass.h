#pragma once
#include <cstdint>
#include <vector>

namespace engine::backend {

// The bloom of a drawn frame, worked out on a small copy of it: the frame is reduced to about
// 135 pixels across (a sixteenth of the pixels at 540 x 960), the parts brighter than the
// threshold are kept, blurred twice with a box, and the halo is added back over the frame,
// stretched smoothly. The halo has the same size on the canvas at every resolution.
class BloomPass {
  public:
    // Pixels are 32-bit words with red in bits 16..23, green 8..15 and blue 0..7 (the
    // ARGB8888 of the drawing); `pitch` is in words.
    void Glow(const uint32_t* pixels, int pitch, int width, int height, float threshold,
              float intensity);
    // The same worked out from the frame's rows a band at a time, top to bottom (a window's frame
    // read back in bands, not whole): Begin, the bands in order, then Finish.
    void Begin(int width, int height, float threshold, float intensity);
    void AddRows(const uint32_t* rows, int pitch, int firstRow, int count);
    void Finish();
    // Adds the halo worked out last over the frame (of the same size), saturating each channel.
    void AddTo(uint32_t* pixels, int pitch) const;
    // The halo itself, glowWidth() x glowHeight(), in the same format (opaque): for drawing it
    // stretched, added, on a window's renderer.
    const std::vector<uint32_t>& glow() const { return packed_; }
    int glowWidth() const { return gw_; }
    int glowHeight() const { return gh_; }
    // Frame pixels per halo pixel.
    int factor() const { return factor_; }
    // False when nothing in the frame was bright enough: there is no halo to add.
    bool any() const { return any_; }

  private:
    void Blur(std::vector<float>& channel);
    int width_ = 0, height_ = 0, factor_ = 1, gw_ = 0, gh_ = 0;
    int step_ = 1;  // frame pixels between the ones read, across and down a cell
    float intensity_ = 0;
    bool any_ = false;
    int weight_[256] = {};        // of each channel value over the threshold
    std::vector<uint32_t> sums_;  // per cell: red, green and blue, weighted
    std::vector<float> r_, g_, b_, scratch_;
    std::vector<uint32_t> packed_;
    mutable std::vector<uint8_t> stretched_;  // halo rows stretched to the frame's width
    mutable std::vector<uint8_t> lit_;        // per halo row: anything to add
};

}  // namespace engine::backend

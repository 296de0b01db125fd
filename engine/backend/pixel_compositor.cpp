#include "engine/backend/pixel_compositor.h"

#include <algorithm>
#include <vector>

#include "engine/backend/sdl_shapes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::backend {
namespace {

// x / 255 for x up to 255 * 255, without a division (exact over that range).
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel of colour (r, g, b, a), not premultiplied, blended over `d`.
inline uint32_t BlendOver(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The two products are divided separately, each rounding down, so a channel is at most a +
    // keep = 255 and cannot carry into its neighbour. For r = 200, a = 128 over 100 this gives 100
    // + 49 = 149, where dividing the sum once would give 150.
    const uint32_t keep = 255 - a;
    const uint32_t dr = Div255(r * a) + Div255(keep * ((d >> 16) & 0xff));
    const uint32_t dg = Div255(g * a) + Div255(keep * ((d >> 8) & 0xff));
    const uint32_t db = Div255(b * a) + Div255(keep * (d & 0xff));
    const uint32_t da = a + Div255(keep * (d >> 24));
    return da << 24 | dr << 16 | dg << 8 | db;
}

// A source pixel's colour and alpha multiplied by the tint.
inline uint32_t Tinted(uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    return Div255((s >> 24) * ta) << 24 | Div255(((s >> 16) & 0xff) * tr) << 16 |
           Div255(((s >> 8) & 0xff) * tg) << 8 | Div255((s & 0xff) * tb);
}

#if defined(__SSE2__)
// Four channels of two pixels in 16-bit lanes: x / 255 for x up to 255 * 255.
inline __m128i Div255x8(__m128i x) {
    // The largest input, 65025, plus 1 plus 254 is 65280, which still fits an unsigned 16-bit
    // lane; the shifts must be logical because such values have the top bit set.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// Two tinted source pixels (16-bit lanes) blended over two target pixels.
inline __m128i BlendOverx2(__m128i s, __m128i d) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Lanes run blue, green, red, alpha from the low end, so each pixel's alpha is lane 3 of its
    // half, and 0xff spreads it over all four.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    __m128i premultiplied = Div255x8(_mm_mullo_epi16(s, a));
    // Alpha's own lane now holds a * a / 255, so the plain alpha is put back there: 128 would
    // otherwise count as 64.
    premultiplied =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, premultiplied), _mm_and_si128(alphaLanes, s));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(premultiplied, Div255x8(_mm_mullo_epi16(keep, d)));
}
#endif

// A row of `n` source pixels (already picked for each target pixel) tinted and blended, or
// copied, onto `out`.
void TintRow(const uint32_t* in, uint32_t* out, int n, SDL_Color tint, bool blend) {
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i t =
        _mm_set_epi16(static_cast<short>(ta), static_cast<short>(tr), static_cast<short>(tg),
                      static_cast<short>(tb), static_cast<short>(ta), static_cast<short>(tr),
                      static_cast<short>(tg), static_cast<short>(tb));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Skipping is right only when blending, where alpha 0 leaves the target as it was; a copy
        // must still overwrite those pixels.
        if (blend && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), zero)) == 0xffff)
            continue;  // wholly transparent: a glow's or a glyph's empty corners
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), t));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), t));
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        if (!blend) {
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
            continue;
        }
        const __m128i dst = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(BlendOverx2(lo, _mm_unpacklo_epi8(dst, zero)),
                                              BlendOverx2(hi, _mm_unpackhi_epi8(dst, zero))));
    }
#endif
    // The last zero to three pixels, or the whole row without SSE2.
    for (; i < n; ++i) {
        const uint32_t s = Tinted(in[i], tr, tg, tb, ta);
        out[i] = blend ? BlendOver(out[i], s >> 16 & 0xff, s >> 8 & 0xff, s & 0xff, s >> 24) : s;
    }
}

// `n` target pixels under a colour of alpha `a` (neither 0 nor 255).
void FillRow(uint32_t* out, int n, SDL_Color c) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        const __m128i dst = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(BlendOverx2(s, _mm_unpacklo_epi8(dst, zero)),
                                              BlendOverx2(s, _mm_unpackhi_epi8(dst, zero))));
    }
#endif
    for (; i < n; ++i) out[i] = BlendOver(out[i], c.r, c.g, c.b, c.a);
}

}  // namespace

void PixelCompositor::SetClip(const SDL_Rect& clip) {
    const SDL_Rect whole{0, 0, target_.width, target_.height};
    // With no overlap the clip becomes empty, so later intersections fail and nothing is drawn.
    if (!SDL_IntersectRect(&clip, &whole, &clip_)) clip_ = {0, 0, 0, 0};
}

void PixelCompositor::Fill(const SDL_Rect& rect, SDL_Color color) {
    SDL_Rect r{};
    if (!target_.pixels || !SDL_IntersectRect(&rect, &clip_, &r)) return;
    const uint32_t a = color.a;
    if (a == 0) return;
    if (a == 255) {
        const uint32_t v = 0xff000000u | uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
        for (int y = r.y; y < r.y + r.h; ++y) {
            uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch + r.x;
            std::fill(row, row + r.w, v);
        }
        return;
    }
    for (int y = r.y; y < r.y + r.h; ++y)
        FillRow(target_.pixels + static_cast<size_t>(y) * target_.pitch + r.x, r.w, color);
}

// Only `dst` is clipped; `src` is used as given and must lie inside `picture`.
void PixelCompositor::Copy(const ArgbPixels& picture, const SDL_Rect& src, const SDL_Rect& dst,
                           SDL_Color tint, bool blend) {
    if (!target_.pixels || !picture.pixels || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0)
        return;
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&dst, &clip_, &visible)) return;
    // A `dst` starting at x = -10 with the clip at 0 gives x0 = 10, so reading starts ten target
    // columns in and the picture does not shift.
    const int x0 = visible.x - dst.x, y0 = visible.y - dst.y;  // within dst
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if (!scaled) {
        for (int y = 0; y < visible.h; ++y) {
            const uint32_t* in =
                picture.pixels + static_cast<size_t>(src.y + y0 + y) * picture.pitch + src.x + x0;
            uint32_t* out =
                target_.pixels + static_cast<size_t>(visible.y + y) * target_.pitch + visible.x;
            TintRow(in, out, visible.w, tint, blend);
        }
        return;
    }
    // Nearest neighbour, stepping as SDL's scaling blits do: from the middle of the first pixel.
    const uint64_t stepX = (static_cast<uint64_t>(src.w) << 16) / static_cast<uint64_t>(dst.w);
    const uint64_t stepY = (static_cast<uint64_t>(src.h) << 16) / static_cast<uint64_t>(dst.h);
    std::vector<uint32_t> picked(static_cast<size_t>(visible.w));
    // The columns are the same for every row, so they are worked out once; counting from x0 makes
    // a clipped copy pick the same pixels as a whole one.
    std::vector<int> columns(static_cast<size_t>(visible.w));
    for (int x = 0; x < visible.w; ++x)
        columns[x] =
            src.x + std::min(src.w - 1, static_cast<int>((stepX / 2 + (x0 + x) * stepX) >> 16));
    for (int y = 0; y < visible.h; ++y) {
        const int sy =
            src.y + std::min(src.h - 1, static_cast<int>((stepY / 2 + (y0 + y) * stepY) >> 16));
        const uint32_t* in = picture.pixels + static_cast<size_t>(sy) * picture.pitch;
        for (int x = 0; x < visible.w; ++x) picked[x] = in[columns[x]];
        uint32_t* out =
            target_.pixels + static_cast<size_t>(visible.y + y) * target_.pitch + visible.x;
        TintRow(picked.data(), out, visible.w, tint, blend);
    }
}

namespace {
// Where target pixel `at` of `n` falls on a row of `from` source pixels, stepping as
// SDL_SoftStretchLinear steps (16.16 fixed point from the middle of the first pixel, pixels past
// either end taken from the end's own): the two source pixels around it and the weight of the
// second, in 1/128ths.
struct Tap {
    int i0, i1, w1;
};
Tap StretchTap(int at, int n, int from) {
    if (from < 2) return {0, 0, 0};
    const int step =
        static_cast<int>((static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(n));
    const int first =
        static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    const int fp = first + at * step;
    if (fp < 0) return {0, 1, 0};
    const int i0 = fp >> 16;
    if (i0 > from - 2) return {from - 2, from - 1, 128};
    return {i0, i0 + 1, (fp >> 9) & 127};
}

// One row of SDL_SoftStretchLinear's picture: each channel between the two source rows (`w1`,
// in 1/128ths, the weight of `lower`), then across by `across`, rounded once at the end as SDL's
// SSE2 stretch rounds (its plain C one truncates after each step).
void StretchedRow(const uint32_t* upper, const uint32_t* lower, int w1, const Tap* across, int n,
                  uint32_t* out) {
    const uint32_t w0 = 128 - static_cast<uint32_t>(w1);
    int x = 0;
#if defined(__SSE2__)
    // A pixel at a time as SDL's SSE2 stretch takes it: its two source pixels side by side from
    // each row, down first, then across in one multiply-add. The source pixels of a tap are
    // neighbours (i1 = i0 + 1) wherever a row has two pixels.
    const __m128i zero = _mm_setzero_si128();
    const __m128i down0 = _mm_set1_epi16(static_cast<short>(w0));
    const __m128i down1 = _mm_set1_epi16(static_cast<short>(w1));
    for (; x < n && across[x].i1 == across[x].i0 + 1; ++x) {
        const Tap t = across[x];
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + t.i0));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + t.i0));
        const __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), down0),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), down1));
        const __m128i pairs = _mm_unpacklo_epi16(k, _mm_srli_si128(k, 8));
        const short r1 = static_cast<short>(t.w1), r0 = static_cast<short>(128 - t.w1);
        const __m128i across01 = _mm_set_epi16(r1, r0, r1, r0, r1, r0, r1, r0);
        const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, across01), 14);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
        out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    }
#endif
    for (; x < n; ++x) {
        const Tap t = across[x];
        const uint32_t a = upper[t.i0], b = lower[t.i0], c = upper[t.i1], d = lower[t.i1];
        const uint32_t r0 = 128 - static_cast<uint32_t>(t.w1), r1 = static_cast<uint32_t>(t.w1);
        uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t left = ((a >> shift) & 0xff) * w0 + ((b >> shift) & 0xff) * w1;
            const uint32_t right = ((c >> shift) & 0xff) * w0 + ((d >> shift) & 0xff) * w1;
#if defined(__SSE2__)
            pixel |= ((left * r0 + right * r1) >> 14) << shift;
#else
            pixel |= (((left >> 7) * r0 + (right >> 7) * r1) >> 7) << shift;
#endif
        }
        out[x] = pixel;
    }
}
}  // namespace

void PixelCompositor::CopySmooth(const ArgbPixels& picture, const SDL_Rect& src,
                                 const SDL_Rect& dst, SDL_Color tint, bool blend) {
    SDL_Rect visible{};
    if (!target_.pixels || !picture.pixels || src.w <= 0 || src.h <= 0 || dst.w <= 0 ||
        dst.h <= 0 || !SDL_IntersectRect(&dst, &clip_, &visible))
        return;
    const int x0 = visible.x - dst.x, y0 = visible.y - dst.y;  // within dst
    std::vector<Tap> across(static_cast<size_t>(visible.w));
    for (int x = 0; x < visible.w; ++x) {
        across[x] = StretchTap(x0 + x, dst.w, src.w);
        across[x].i0 += src.x;
        across[x].i1 += src.x;
    }
    row_.resize(static_cast<size_t>(visible.w));
    for (int y = 0; y < visible.h; ++y) {
        const Tap down = StretchTap(y0 + y, dst.h, src.h);
        const uint32_t* upper =
            picture.pixels + static_cast<size_t>(src.y + down.i0) * picture.pitch;
        const uint32_t* lower =
            picture.pixels + static_cast<size_t>(src.y + down.i1) * picture.pitch;
        StretchedRow(upper, lower, down.w1, across.data(), visible.w, row_.data());
        TintRow(row_.data(),
                target_.pixels + static_cast<size_t>(visible.y + y) * target_.pitch + visible.x,
                visible.w, tint, blend);
    }
}

void PixelCompositor::Glow(const SDL_Rect& dst, int glowW, int glowH, bool smooth, SDL_Color tint) {
    SDL_Rect visible{};
    if (!target_.pixels || dst.w <= 0 || dst.h <= 0 || glowW <= 0 || glowH <= 0 ||
        !SDL_IntersectRect(&dst, &clip_, &visible))
        return;
    const int x0 = visible.x - dst.x, y0 = visible.y - dst.y;  // within dst
    row_.resize(static_cast<size_t>(visible.w));
    const auto blend = [&](int y) {
        TintRow(row_.data(),
                target_.pixels + static_cast<size_t>(visible.y + y) * target_.pitch + visible.x,
                visible.w, tint, true);
    };
    if (glowW == dst.w && glowH == dst.h) {
        const GlowRows rows(dst.w, dst.h, x0, x0 + visible.w);
        for (int y = 0; y < visible.h; ++y)
            if (rows.Row(y0 + y, row_.data())) blend(y);
        return;
    }
    const GlowRows rows(glowW, glowH, 0, glowW);
    if (!smooth) {
        // Nearest neighbour, stepping as Copy does.
        const uint64_t stepX = (static_cast<uint64_t>(glowW) << 16) / static_cast<uint64_t>(dst.w);
        const uint64_t stepY = (static_cast<uint64_t>(glowH) << 16) / static_cast<uint64_t>(dst.h);
        above_.resize(static_cast<size_t>(glowW));
        int lastRow = -1;
        bool lit = false;
        for (int y = 0; y < visible.h; ++y) {
            const int sy =
                std::min(glowH - 1, static_cast<int>((stepY / 2 + (y0 + y) * stepY) >> 16));
            if (sy != lastRow) lit = rows.Row(sy, above_.data());
            lastRow = sy;
            if (!lit) continue;
            for (int x = 0; x < visible.w; ++x)
                row_[x] = above_[std::min(glowW - 1,
                                          static_cast<int>((stepX / 2 + (x0 + x) * stepX) >> 16))];
            blend(y);
        }
        return;
    }
    // Smoothly, as SDL stretches a picture: the glow's rows are worked out as the stretch comes
    // down to them, each once (a transparent one as its picture holds it, transparent white).
    above_.resize(static_cast<size_t>(glowW));
    below_.resize(static_cast<size_t>(glowW));
    std::vector<Tap> across(static_cast<size_t>(visible.w));
    for (int x = 0; x < visible.w; ++x) across[x] = StretchTap(x0 + x, dst.w, glowW);
    const auto rowOf = [&](int index, std::vector<uint32_t>& out) {
        const bool lit = rows.Row(index, out.data());
        if (!lit) std::fill(out.begin(), out.end(), 0x00ffffffu);
        return lit;
    };
    int aboveRow = -1, belowRow = -1;
    bool aboveLit = false, belowLit = false;
    for (int y = 0; y < visible.h; ++y) {
        const Tap tap = StretchTap(y0 + y, dst.h, glowH);
        if (tap.i0 == belowRow) {
            std::swap(above_, below_);
            std::swap(aboveRow, belowRow);
            std::swap(aboveLit, belowLit);
        }
        if (tap.i0 != aboveRow) {
            aboveLit = rowOf(tap.i0, above_);
            aboveRow = tap.i0;
        }
        if (tap.i1 != belowRow) {
            belowLit = tap.i1 == aboveRow ? (below_ = above_, aboveLit) : rowOf(tap.i1, below_);
            belowRow = tap.i1;
        }
        if (!aboveLit && !belowLit) continue;
        StretchedRow(above_.data(), below_.data(), tap.w1, across.data(), visible.w, row_.data());
        blend(y);
    }
}

}  // namespace engine::backend

// The bodies of the loops declared in scaler_kernels.h, for scaler.cpp and
// scaler_avx2.cpp only: each includes this once and builds kernels<BYTES>() from it for
// its own vectors. Everything here has internal linkage, so neither build's code can stand
// in for the other's.
#pragma once
#include <cstring>
#include <utility>

#include "host/common/scaler_kernels.h"
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace host::scaling {
namespace {

// (a * (256 - wb) + b * wb) >> 8 in each channel.
uint32_t blendExact(uint32_t a, uint32_t b, uint32_t wb) {
  if (wb == 0) return a;
  uint32_t wa = 256 - wb;
  uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8 & 0xFF00FF;
  uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8 & 0x00FF00;
  return rb | g;
}

// The rounded-up mean of each byte, as the SIMD average instructions give it.
uint32_t meanUp(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7F); }

// a + (b - a) * q / 32 as five halvings, from the lowest bit of q to the highest: each step
// averages what is so far with a or with b. The vector loops take the same steps.
uint32_t blendHalvings(uint32_t a, uint32_t b, unsigned q) {
  uint32_t t = a;
  for (int i = 0; i < 5; ++i) t = meanUp(t, (q >> i) & 1 ? b : a);
  return t;
}

template <int BYTES>
struct Vectors {
  typedef uint32_t U32 __attribute__((vector_size(BYTES)));
  typedef uint8_t U8 __attribute__((vector_size(BYTES)));
  typedef uint16_t U16 __attribute__((vector_size(BYTES * 2)));
  static constexpr int LANES = BYTES / 4;

  template <typename V>
  static V load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  template <typename V>
  static void store(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
  }
  // Each lane from `set` where `mask` has it all ones, else from `clear`.
  static U32 select(U32 mask, U32 set, U32 clear) {
#if defined(__AVX2__)
    if constexpr (BYTES == 32) return (U32)_mm256_blendv_epi8((__m256i)clear, (__m256i)set, (__m256i)mask);
#endif
    return clear ^ (mask & (set ^ clear));
  }
  static U8 meanUp(U8 a, U8 b) {
#if defined(__AVX2__)
    if constexpr (BYTES == 32) return (U8)_mm256_avg_epu8((__m256i)a, (__m256i)b);
#endif
#if defined(__SSE2__)
    if constexpr (BYTES == 16) return (U8)_mm_avg_epu8((__m128i)a, (__m128i)b);
#endif
    return (a | b) - ((a ^ b) >> 1);
  }
};

// (a * (256 - wb) + b * wb) >> 8 in each channel, wb per pixel.
template <int BYTES>
typename Vectors<BYTES>::U32 blendLanes(typename Vectors<BYTES>::U32 a, typename Vectors<BYTES>::U32 b,
                                        typename Vectors<BYTES>::U32 wb) {
  using U8 = typename Vectors<BYTES>::U8;
  using U16 = typename Vectors<BYTES>::U16;
  using U32 = typename Vectors<BYTES>::U32;
  U16 w = __builtin_convertvector((U8)(wb * 0x01010101u), U16);  // in each of the four channels
  U16 a16 = __builtin_convertvector((U8)a, U16), b16 = __builtin_convertvector((U8)b, U16);
  return (U32)__builtin_convertvector((U16)((a16 * (256 - w) + b16 * w) >> 8), U8);
}

// A cell's dots and the next cell's, as (cell | next << 16).
inline uint32_t cellAndNext(const uint16_t* cells) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t both;
  std::memcpy(&both, cells, sizeof both);
  return both;
#else
  return cells[0] | uint32_t{cells[1]} << 16;
#endif
}

template <int BYTES>
void textLines(const TextLinesJob& job) {
  using V = Vectors<BYTES>;
  using U32 = typename V::U32;
  const int width = job.width, columns = job.columns, lines = job.lines;
  const uint16_t* const* lit = job.lit;
  uint32_t* const* out = job.out;
  const uint32_t *dotA = job.dotA, *dotB = job.dotB;
  const uint32_t *neither = job.colour[0], *onlyB = job.colour[1], *onlyA = job.colour[2], *both = job.colour[3];
  for (int c = job.first; c < columns; ++c) {
    int x = job.cellStart[c], end = job.cellStart[c + 1];
    // A cell's last step may run past its end into the next cell's columns, which that
    // cell writes again after it.
    for (; x < end && x + V::LANES <= width; x += V::LANES) {
      const U32 a = V::template load<U32>(dotA + x), b = V::template load<U32>(dotB + x);
      const U32 c00 = V::template load<U32>(neither + x), c01 = V::template load<U32>(onlyB + x);
      const U32 c10 = V::template load<U32>(onlyA + x), c11 = V::template load<U32>(both + x);
      for (int j = 0; j < lines; ++j) {
        const U32 cells = cellAndNext(lit[j] + c) - U32{};
        U32 unlitA = (U32)((cells & a) == 0), unlitB = (U32)((cells & b) == 0);
        U32 same = V::select(unlitA, c00, c11), differ = V::select(unlitA, c01, c10);
        V::store(out[j] + x, V::select(unlitA ^ unlitB, differ, same));
      }
    }
    for (; x < end; ++x) {
      for (int j = 0; j < lines; ++j) {
        uint32_t cells = cellAndNext(lit[j] + c);
        out[j][x] = job.colour[((cells & dotA[x]) ? 2 : 0) | ((cells & dotB[x]) ? 1 : 0)][x];
      }
    }
  }
}

template <int BYTES>
void pictureLine(const PictureLineJob& job) {
  using V = Vectors<BYTES>;
  using U32 = typename V::U32;
  const int width = job.width, sourceWidth = job.sourceWidth;
  const uint32_t* source = job.source;
  const int* start = job.start;
  uint32_t* __restrict out = job.out;
  // A pixel's step may run past its end into the next one's columns, which that pixel
  // writes again after it: where no pixel has more columns than a step, one step each.
  int s = 0;
  if (job.longest <= V::LANES) {
    for (; s < sourceWidth && start[s] + V::LANES <= width; ++s) V::store(out + start[s], source[s] - U32{});
  }
  for (; s < sourceWidth; ++s) {
    int x = start[s], end = start[s + 1];
    const U32 colour = source[s] - U32{};
    for (; x < end && x + V::LANES <= width; x += V::LANES) V::store(out + x, colour);
    for (; x < end; ++x) out[x] = source[s];
  }
  uint32_t* blended = job.blended;
  s = 0;
  for (; s + V::LANES < sourceWidth; s += V::LANES) {
    U32 a = V::template load<U32>(source + s), b = V::template load<U32>(source + s + 1);
    V::store(blended + s, blendLanes<BYTES>(a, b, V::template load<U32>(job.weight + s)));
  }
  for (; s + 1 < sourceWidth; ++s) blended[s] = blendExact(source[s], source[s + 1], job.weight[s]);
  const int seams = job.seams;
  const int *seamAt = job.seamAt, *seamPixel = job.seamPixel;
  for (int i = 0; i < seams; ++i) out[seamAt[i]] = blended[seamPixel[i]];
}

template <int BYTES>
void cellColours(const CellColoursJob& job) {
  using V = Vectors<BYTES>;
  using U8 = typename V::U8;
  using U16 = typename V::U16;
  using U32 = typename V::U32;
  const int width = job.width;
  uint32_t* const* colour = job.colour;
  for (int c = job.first; c < job.columns; ++c) {
    int x = job.cellStart[c], end = job.cellStart[c + 1];
    uint32_t fg = job.colours[job.pair[c] & 0x0F], bg = job.colours[job.pair[c] >> 4];
    const U32 fgV = fg - U32{}, bgV = bg - U32{};
    // fg * (256 - w) + bg * w as (fg << 8) - fg * w + bg * w, which never leaves 16 bits.
    const U16 fg16 = __builtin_convertvector((U8)fgV, U16), bg16 = __builtin_convertvector((U8)bgV, U16);
    const U16 fgHigh = fg16 << 8, bgHigh = bg16 << 8;
    for (; x < end && x + V::LANES <= width; x += V::LANES) {
      U32 w32 = V::template load<U32>(job.weight + x);
      U16 w = __builtin_convertvector((U8)(w32 * 0x01010101u), U16);  // in each of the four channels
      U16 fgw = fg16 * w, bgw = bg16 * w;
      U16 onlyA = (fgHigh - fgw + bgw) >> 8, onlyB = (bgHigh - bgw + fgw) >> 8;
      V::store(colour[0] + x, bgV);
      V::store(colour[1] + x, (U32)__builtin_convertvector(onlyB, U8));
      V::store(colour[2] + x, (U32)__builtin_convertvector(onlyA, U8));
      V::store(colour[3] + x, fgV);
    }
    for (; x < end; ++x) {
      colour[0][x] = bg;
      colour[1][x] = blendExact(bg, fg, job.weight[x]);
      colour[2][x] = blendExact(fg, bg, job.weight[x]);
      colour[3][x] = fg;
    }
  }
  // Where the taps read two cells, the four ways mix two cells' colours; a step's worth of
  // such columns at a time.
  const int crossings = job.crossings;
  uint32_t fg[V::LANES], bg[V::LANES], nextFg[V::LANES], nextBg[V::LANES], w[V::LANES];
  for (int i = 0; i < crossings; i += V::LANES) {
    int n = crossings - i < V::LANES ? crossings - i : V::LANES;
    for (int k = 0; k < V::LANES; ++k) {
      int at = job.crossAt[i + (k < n ? k : 0)], cell = job.crossCell[i + (k < n ? k : 0)];
      fg[k] = job.colours[job.pair[cell] & 0x0F], bg[k] = job.colours[job.pair[cell] >> 4];
      nextFg[k] = job.colours[job.pair[cell + 1] & 0x0F], nextBg[k] = job.colours[job.pair[cell + 1] >> 4];
      w[k] = job.weight[at];
    }
    const U32 f = V::template load<U32>(fg), b = V::template load<U32>(bg), nf = V::template load<U32>(nextFg);
    const U32 nb = V::template load<U32>(nextBg), wv = V::template load<U32>(w);
    const U32 ways[4] = {blendLanes<BYTES>(b, nb, wv), blendLanes<BYTES>(b, nf, wv), blendLanes<BYTES>(f, nb, wv),
                         blendLanes<BYTES>(f, nf, wv)};
    for (int way = 0; way < 4; ++way)
      for (int k = 0; k < n; ++k) colour[way][job.crossAt[i + k]] = ways[way][k];
  }
}

// One row's halvings, their choices of a or b fixed for the row by Q.
template <int BYTES, unsigned Q>
void blendRowsBy(const uint32_t* a, const uint32_t* b, uint32_t* out, int width) {
  using V = Vectors<BYTES>;
  using U8 = typename V::U8;
  // Below the lowest bit of Q the steps would average a with itself: skipped.
  constexpr unsigned LOWEST = Q & (~Q + 1);
  int x = 0;
  for (; x + V::LANES <= width; x += V::LANES) {
    U8 va = V::template load<U8>(a + x), vb = V::template load<U8>(b + x);
    U8 t = va;
    if constexpr (LOWEST <= 1) t = V::meanUp(t, (Q & 1) ? vb : va);
    if constexpr (LOWEST <= 2) t = V::meanUp(t, (Q & 2) ? vb : va);
    if constexpr (LOWEST <= 4) t = V::meanUp(t, (Q & 4) ? vb : va);
    if constexpr (LOWEST <= 8) t = V::meanUp(t, (Q & 8) ? vb : va);
    if constexpr (LOWEST <= 16) t = V::meanUp(t, (Q & 16) ? vb : va);
    V::store(out + x, t);
  }
  for (; x < width; ++x) out[x] = blendHalvings(a[x], b[x], Q);
}

template <int BYTES, unsigned... Q>
void blendRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int width, unsigned q,
               std::integer_sequence<unsigned, Q...>) {
  using Fn = void (*)(const uint32_t*, const uint32_t*, uint32_t*, int);
  static constexpr Fn BY_WEIGHT[] = {&blendRowsBy<BYTES, Q>...};
  BY_WEIGHT[q & 31](a, b, out, width);
}

template <int BYTES>
void blendRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int width, unsigned q) {
  blendRows<BYTES>(a, b, out, width, q, std::make_integer_sequence<unsigned, 32>{});
}

template <int BYTES>
Kernels kernels() {
  return Kernels{&pictureLine<BYTES>, &textLines<BYTES>, &cellColours<BYTES>, &blendRows<BYTES>};
}

}  // namespace
}  // namespace host::scaling

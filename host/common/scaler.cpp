#include "host/common/scaler.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

uint32_t blend(uint32_t a, uint32_t b, uint32_t wb) {
  if (wb == 0) return a;
  uint32_t wa = 256 - wb;
  uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8 & 0xFF00FF;
  uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8 & 0x00FF00;
  return rb | g;
}

}  // namespace

void SharpScaler::taps(int source, int target, std::vector<Tap>& into) {
  into.resize(target);
  int k = std::max(1, (target + source - 1) / source);  // the whole enlargement factor
  double step = static_cast<double>(source) * k / target;
  for (int x = 0; x < target; ++x) {
    // Linear filtering of the enlarged picture at this pixel's centre.
    double t = (x + 0.5) * step - 0.5;
    int i = static_cast<int>(std::floor(t));
    double f = t - i;
    int a = std::clamp(i, 0, source * k - 1) / k;
    int b = std::clamp(i + 1, 0, source * k - 1) / k;
    into[x] = Tap{a, b, a == b ? 0u : static_cast<uint32_t>(std::lround(f * 256)) & 0x1FF};
    if (into[x].wb >= 256) into[x] = Tap{b, b, 0};
  }
}

void SharpScaler::scale(const Frame& in, int width, int height, std::vector<uint32_t>& out) {
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0) {
    out.clear();
    return;
  }
  out.resize(static_cast<size_t>(width) * height);
  scale(in, width, height, out.data(), width);
}

void SharpScaler::scale(const Frame& in, int width, int height, uint32_t* out, int pitch) {
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0) return;
  if (in.width != inW_ || width != outW_) taps(in.width, width, columns_);
  if (in.height != inH_ || height != outH_) taps(in.height, height, rows_);
  inW_ = in.width, inH_ = in.height, outW_ = width, outH_ = height;

  wide_.resize(static_cast<size_t>(width) * in.height);
  for (int y = 0; y < in.height; ++y) {
    const uint32_t* src = &in.pixels[static_cast<size_t>(y) * in.width];
    uint32_t* dst = &wide_[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) dst[x] = blend(src[columns_[x].a], src[columns_[x].b], columns_[x].wb);
  }
  for (int y = 0; y < height; ++y) {
    const Tap& r = rows_[y];
    const uint32_t* a = &wide_[static_cast<size_t>(r.a) * width];
    const uint32_t* b = &wide_[static_cast<size_t>(r.b) * width];
    uint32_t* dst = out + static_cast<ptrdiff_t>(y) * pitch;
    if (r.wb == 0) {
      std::copy(a, a + width, dst);
    } else {
      for (int x = 0; x < width; ++x) dst[x] = blend(a[x], b[x], r.wb);
    }
  }
}

}  // namespace host

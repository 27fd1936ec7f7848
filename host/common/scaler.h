// "Sharp bilinear" scaling of the monitor's picture to the window: as if the picture were
// first enlarged by a whole factor with hard pixel edges and then smoothly reduced to the
// size wanted, so pixels stay crisp and only the one-pixel seams between them are blended.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/renderer.h"

namespace host {

class SharpScaler {
 public:
  // Scales `in` to width x height into `out` (0x00RRGGBB, row after row).
  void scale(const Frame& in, int width, int height, std::vector<uint32_t>& out);
  // The same into memory of the caller's, rows `pitch` pixels apart (a window's surface).
  void scale(const Frame& in, int width, int height, uint32_t* out, int pitch);

 private:
  struct Tap {
    int a, b;       // the two source pixels
    uint32_t wb;    // weight of b in 1/256
  };
  static void taps(int source, int target, std::vector<Tap>& into);

  int inW_ = 0, inH_ = 0, outW_ = 0, outH_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> wide_;  // source rows scaled across
};

}  // namespace host

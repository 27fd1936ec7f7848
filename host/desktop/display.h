// The window: the emulated monitor's picture stretched to 4:3 and scaled crisp ("sharp
// bilinear", see host/common/scaler.h) straight into the window's own surface.
#pragma once
#include <SDL.h>

#include <string>

#include <vector>

#include "host/common/renderer.h"
#include "host/common/scaler.h"

namespace desktop {

class Display {
 public:
  // False, with `error` set, when there is no display or no window can be made.
  bool open(std::string& error);
  ~Display();

  void present(const host::Frame& frame);
  void redraw();  // the last frame again (after a resize or an expose)
  void toggleFullscreen();
  uint32_t windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

 private:
  SDL_Window* window_ = nullptr;
  host::Frame last_;
  host::SharpScaler scaler_;
  std::vector<uint32_t> scaled_;
};

}  // namespace desktop

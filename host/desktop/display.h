// The window: the emulated monitor's picture stretched to 4:3, crisp ("sharp bilinear":
// an integer nearest-neighbour upscale, then one smooth step down to the window).
#pragma once
#include <SDL.h>

#include <string>

#include "host/common/renderer.h"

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
  bool ensureTextures(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* upscaled_ = nullptr;
  int sourceW_ = 0, sourceH_ = 0, upW_ = 0, upH_ = 0;
  bool targets_ = false;
  bool haveFrame_ = false;
};

}  // namespace desktop

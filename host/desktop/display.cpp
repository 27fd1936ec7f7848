#include "host/desktop/display.h"

#include <algorithm>

namespace desktop {

bool Display::open(std::string& error) {
  // The picture is at most 720x400 and changes at 70 Hz at most: SDL's own software
  // renderer draws it with little work and without loading a GL stack, which costs a
  // hundred megabytes and a thread per core where the GL is itself software. A user
  // can still ask for another renderer with SDL_RENDER_DRIVER.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return false;
  }
  // With no display SDL falls back to drivers that draw nowhere; that is no window for a
  // reader, unless someone asked for one of them by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    return false;
  }
  // As large as 4:3 allows on the desktop, 960x720 at least where it fits.
  int w = 960, h = 720;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    h = std::max(720, std::min(usable.h * 4 / 5, 1080));
    h = std::min(h, usable.h);
    w = h * 4 / 3;
    if (w > usable.w) w = usable.w, h = w * 3 / 4;
  }
  window_ = SDL_CreateWindow("Zephyrine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

Display::~Display() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Display::present(const host::Frame& frame) {
  last_ = frame;
  redraw();
}

void Display::redraw() {
  if (renderer_ == nullptr) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (last_.width > 0 && outW > 0 && outH > 0) {
    // The monitor's picture is 4:3 whatever its pixel grid.
    int dstW = std::min(outW, outH * 4 / 3), dstH = dstW * 3 / 4;
    SDL_Rect dst{(outW - dstW) / 2, (outH - dstH) / 2, dstW, dstH};
    if (texture_ == nullptr || textureW_ != dstW || textureH_ != dstH) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dstW, dstH);
      textureW_ = dstW, textureH_ = dstH;
    }
    if (texture_) {
      scaler_.scale(last_, dstW, dstH, scaled_);
      SDL_UpdateTexture(texture_, nullptr, scaled_.data(), dstW * 4);
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
  }
  SDL_RenderPresent(renderer_);
}

void Display::toggleFullscreen() {
  if (window_ == nullptr) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace desktop

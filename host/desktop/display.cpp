#include "host/desktop/display.h"

#include <algorithm>

namespace desktop {

bool Display::open(std::string& error) {
  // The picture is at most 720x400 and changes at 70 Hz at most: scaled on the CPU into
  // the window's surface it costs one pass over the window's pixels, and no GL stack is
  // loaded (where the GL is itself software that costs a hundred megabytes and a thread
  // per core).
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
  if (SDL_GetWindowSurface(window_) == nullptr) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    return false;
  }
  redraw();
  return true;
}

Display::~Display() {
  if (window_) SDL_DestroyWindow(window_);
}

void Display::present(const host::Frame& frame) {
  last_ = frame;
  redraw();
}

void Display::redraw() {
  // The surface is made anew when the window changes size.
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) return;
  int outW = surface->w, outH = surface->h;
  // The monitor's picture is 4:3 whatever its pixel grid; black bars around it.
  int dstW = std::min(outW, outH * 4 / 3), dstH = dstW * 3 / 4;
  SDL_Rect dst{(outW - dstW) / 2, (outH - dstH) / 2, dstW, dstH};
  SDL_Rect bars[4] = {{0, 0, outW, dst.y},
                      {0, dst.y + dstH, outW, outH - dst.y - dstH},
                      {0, dst.y, dst.x, dstH},
                      {dst.x + dstW, dst.y, outW - dst.x - dstW, dstH}};
  if (last_.width <= 0 || dstW <= 0) {
    SDL_FillRect(surface, nullptr, 0);
  } else {
    SDL_FillRects(surface, bars, 4, 0);
    // Our pixels are 0x00RRGGBB: written straight in where the surface is laid out so.
    bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                  surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (direct) {
      auto* base = static_cast<uint8_t*>(surface->pixels) + dst.y * surface->pitch + dst.x * 4;
      scaler_.scale(last_, dstW, dstH, reinterpret_cast<uint32_t*>(base), surface->pitch / 4);
    } else {
      scaler_.scale(last_, dstW, dstH, scaled_);
      auto* base = static_cast<uint8_t*>(surface->pixels) + dst.y * surface->pitch +
                   dst.x * surface->format->BytesPerPixel;
      SDL_ConvertPixels(dstW, dstH, SDL_PIXELFORMAT_RGB888, scaled_.data(), dstW * 4, surface->format->format,
                        base, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurface(window_);
}

void Display::toggleFullscreen() {
  if (window_ == nullptr) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace desktop

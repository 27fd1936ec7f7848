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
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_RendererInfo info;
  targets_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

Display::~Display() {
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  if (source_) SDL_DestroyTexture(source_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool Display::ensureTextures(int width, int height) {
  if (source_ == nullptr || width != sourceW_ || height != sourceH_) {
    if (source_) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (source_ == nullptr) return false;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceW_ = width, sourceH_ = height;
  }
  return true;
}

void Display::present(const host::Frame& frame) {
  if (renderer_ == nullptr || !ensureTextures(frame.width, frame.height)) return;
  SDL_UpdateTexture(source_, nullptr, frame.pixels.data(), frame.width * 4);
  haveFrame_ = true;
  redraw();
}

void Display::redraw() {
  if (renderer_ == nullptr) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect dst{0, 0, 0, 0};
  SDL_Texture* shown = source_;
  if (haveFrame_ && outW > 0 && outH > 0) {
    // The monitor's picture is 4:3 whatever its pixel grid.
    int dstW = std::min(outW, outH * 4 / 3), dstH = dstW * 3 / 4;
    dst = SDL_Rect{(outW - dstW) / 2, (outH - dstH) / 2, dstW, dstH};
    int kx = (dstW + sourceW_ - 1) / sourceW_, ky = (dstH + sourceH_ - 1) / sourceH_;
    if (targets_ && (kx > 1 || ky > 1)) {
      if (upscaled_ == nullptr || upW_ != sourceW_ * kx || upH_ != sourceH_ * ky) {
        if (upscaled_) SDL_DestroyTexture(upscaled_);
        upW_ = sourceW_ * kx, upH_ = sourceH_ * ky;
        upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, upW_, upH_);
        if (upscaled_) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
      }
      if (upscaled_ && SDL_SetRenderTarget(renderer_, upscaled_) == 0) {
        SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
        shown = upscaled_;
      }
      SDL_SetRenderTarget(renderer_, nullptr);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (haveFrame_ && dst.w > 0) SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void Display::toggleFullscreen() {
  if (window_ == nullptr) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace desktop

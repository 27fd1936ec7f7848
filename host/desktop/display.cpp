#include "host/desktop/display.h"

#include <SDL_syswm.h>

#include "host/desktop/quiet_standard_error.h"

#include <algorithm>
#include <thread>

namespace desktop {

std::unique_ptr<Display> Display::openWindow(std::string& error) {
  // The desktop ties the window to its menu entry and icon by the X11 class, which must be
  // StartupWMClass in packaging/zephyrine.desktop, or by Wayland's app id, the entry's own name.
  // SDL would take both from the program's file name: ZEPHY.EXE, or whatever the reader named
  // an issue of their own. A class already in the environment is the reader's and is kept.
  // SDL reads them when the video starts. Set here, before any other thread runs, as setenv
  // must be.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "zephyrine", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zephyrine", 0);
  // SDL's own handlers would end the process on a signal; QuitSignals takes them instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(0) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The video drivers' probes print what they find missing themselves (Wayland: "XDG_RUNTIME_DIR
  // is invalid or not set"); the reader gets our own one line instead.
  bool videoUp;
  {
    QuietStandardError quiet;
    videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  auto display = std::make_unique<Display>();
  if (!videoUp) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
  } else if (display->open(error)) {
    return display;
  }
  display.reset();
  SDL_Quit();
  return nullptr;
}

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
  // A note from the launcher (ZEPHY_WINDOW_NOTE: why the reader's choices cannot be kept)
  // stays in the title, where a reader who started it from the desktop menu sees it.
  const char* note = SDL_getenv("ZEPHY_WINDOW_NOTE");
  title_ = note && *note ? std::string("Zephyrine (") + note + ")" : "Zephyrine";
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // The surface keeps what was drawn, so a frame writes, and sends to the screen, only
  // the rows that changed.
  scaler_.setIncremental(true);
#if defined(ZEPHY_X11_CANVAS)
  canvas_ = X11Canvas::open(window_);
#endif
  measure();
  if (target() == nullptr) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    return false;
  }
  draw(all_);
  return true;
}

#if defined(ZEPHY_X11_CANVAS)
void Display::dropCanvas() {
  if (!canvas_) return;
  if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
  canvasSurface_ = nullptr;
  canvas_.reset();
}
#endif

bool Display::waitForInput(std::chrono::steady_clock::time_point due) {
#if defined(ZEPHY_X11_CANVAS)
  if (canvas_) return canvas_->waitForInput(due);
#endif
  std::this_thread::sleep_until(due);
  return true;
}

SDL_Surface* Display::target() {
#if defined(ZEPHY_X11_CANVAS)
  if (canvas_) return canvasSurface_;
#endif
  return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

void Display::setTitle(const char* title) {
  if (window_) SDL_SetWindowTitle(window_, title);
}

Display::~Display() {
#if defined(ZEPHY_X11_CANVAS)
  dropCanvas();
#endif
  if (window_) SDL_DestroyWindow(window_);
}

void Display::present(const pc::Vga& vga, int64_t frameNumber) {
  picture_.update(vga, frameNumber);
  draw(picture_.changes());
}

void Display::redraw() {
  measure();
  draw(all_);
}

void Display::measure() {
  whole_ = true;
#if defined(ZEPHY_X11_CANVAS)
  // The canvas is as large as the X window is: what shows.
  if (canvas_) {
    auto [w, h] = canvas_->windowSize();
    if (canvas_->resize(w, h)) {
      if (!canvasSurface_ || canvasSurface_->pixels != canvas_->pixels() || canvasSurface_->w != w ||
          canvasSurface_->h != h) {
        if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
        canvasSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas_->pixels(), w, h, 32, canvas_->pitch() * 4,
                                                            SDL_PIXELFORMAT_RGB888);
      }
      if (canvasSurface_) {
        width_ = w, height_ = h;
        return;
      }
    }
    // The server takes no memory of this size from us: SDL's surface from here on.
    dropCanvas();
  }
#endif
  // The surface is made anew when SDL takes the window to have changed size, and it is
  // as large as SDL takes the window to be. That is not always the window's real size:
  // told to go fullscreen where no window manager is there to do it (Xvfb alone), SDL
  // takes the screen's size while the X window keeps its own, and after going back it
  // still does. What shows is the surface's top left corner, as large as the X window.
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  width_ = surface ? surface->w : 0;
  height_ = surface ? surface->h : 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (surface && SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes real;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &real)) {
      width_ = std::min(width_, real.width);
      height_ = std::min(height_, real.height);
    }
  }
#endif
}

void Display::draw(const host::PictureChanges& changes) {
  SDL_Surface* surface = target();
  if (surface == nullptr) return;
  // Each frame within the surface as it is now, should it have changed since measure().
  int outW = std::min(width_, surface->w), outH = std::min(height_, surface->h);
  if (outW <= 0 || outH <= 0) return;
  // The monitor's picture is 4:3 whatever its pixel grid; black bars around it.
  int dstW = std::min(outW, outH * 4 / 3), dstH = dstW * 3 / 4;
  SDL_Rect dst{(outW - dstW) / 2, (outH - dstH) / 2, dstW, dstH};
  SDL_Rect bars[4] = {{0, 0, outW, dst.y},
                      {0, dst.y + dstH, outW, outH - dst.y - dstH},
                      {0, dst.y, dst.x, dstH},
                      {dst.x + dstW, dst.y, outW - dst.x - dstW, dstH}};
  // A new size, a new surface or a lost picture: all of it is drawn and sent again, else
  // only the parts of the rows that changed.
  bool whole = whole_ || surface != surface_ || outW != drawnW_ || outH != drawnH_;
  surface_ = surface, drawnW_ = outW, drawnH_ = outH, whole_ = false;
  if (whole) scaler_.forget();
  areas_.clear();
  if (!picture_.shown() || dstW <= 0) {
    SDL_Rect all{0, 0, outW, outH};
    SDL_FillRect(surface, &all, 0);
    whole = true;
  } else {
    if (whole) SDL_FillRects(surface, bars, 4, 0);
    // Our pixels are 0x00RRGGBB: written straight in where the surface is laid out so.
    bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                  surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    uint32_t* into;
    int pitch;
    if (direct) {
      into = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + dst.y * surface->pitch + dst.x * 4);
      pitch = surface->pitch / 4;
    } else {
      scaled_.resize(static_cast<size_t>(dstW) * dstH);
      into = scaled_.data();
      pitch = dstW;
    }
    if (picture_.text()) {
      scaler_.scale(picture_.scan(), changes, dstW, dstH, into, pitch);
    } else {
      scaler_.scale(picture_.picture(), changes, dstW, dstH, into, pitch);
    }
    for (const host::SharpScaler::Area& a : scaler_.written()) {
      areas_.push_back(SDL_Rect{dst.x + a.x, dst.y + a.y, a.w, a.h});
      if (direct) continue;
      auto* base = static_cast<uint8_t*>(surface->pixels) + (dst.y + a.y) * surface->pitch +
                   (dst.x + a.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(a.w, a.h, SDL_PIXELFORMAT_RGB888, &scaled_[static_cast<size_t>(a.y) * dstW + a.x], dstW * 4,
                        surface->format->format, base, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  if (whole) areas_.assign(1, SDL_Rect{0, 0, outW, outH});
  send(whole);
}

void Display::send(bool whole) {
#if defined(ZEPHY_X11_CANVAS)
  if (canvas_) {
    canvas_->send(areas_.data(), static_cast<int>(areas_.size()));
    return;
  }
#endif
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!areas_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, areas_.data(), static_cast<int>(areas_.size()));
  }
}

void Display::toggleFullscreen() {
  if (window_ == nullptr) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Where a window manager resizes the window, a size event follows and draws again.
  redraw();
}

}  // namespace desktop

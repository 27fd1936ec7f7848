// The window: the emulated monitor's picture stretched to 4:3 and scaled crisp ("sharp
// bilinear", see host/common/scaler.h) straight into the window's own memory (on X11 shared
// with the server, see x11_canvas.h; elsewhere SDL's surface of the window).
#pragma once
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/common/renderer.h"
#include "host/common/scaler.h"
#include "platform/vga.h"

#if defined(ZEPHY_X11_CANVAS)
#include "host/desktop/x11_canvas.h"
#endif

namespace desktop {

class Display {
 public:
  // SDL started and the window opened; nullptr, with `error` set and SDL stopped again, when
  // there is no display or no window can be made.
  static std::unique_ptr<Display> openWindow(std::string& error);
  // False, with `error` set, when there is no display or no window can be made.
  bool open(std::string& error);
  ~Display();

  // What the monitor shows at frame `frameNumber` of the adapter as it is now: only what
  // changed since the last frame is copied, drawn, scaled and sent (see MonitorPicture).
  void present(const pc::Vga& vga, int64_t frameNumber);
  // The last frame presented, and the adapter's state it shows.
  const host::MonitorPicture& picture() const { return picture_; }
  // The last frame again, at the window's size as it is now: after a resize, an expose or
  // a fullscreen toggle.
  void redraw();
  void toggleFullscreen();
  void setTitle(const char* title);
  // The window's own title, with the launcher's note where it gave one.
  const std::string& title() const { return title_; }
  // The size of the 4:3 picture as the window shows it now, inside its black bars.
  std::pair<int, int> pictureSize() const {
    int w = std::min(width_, height_ * 4 / 3);
    return {w, w * 3 / 4};
  }
  uint32_t windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
  // Until `due`, or until the display may have events for the window: true unless `due`
  // came with nothing to read (where the display cannot tell, always true, at `due`).
  bool waitForInput(std::chrono::steady_clock::time_point due);

 private:
  void draw(const host::PictureChanges& changes);
  void measure();
  // What the frame is drawn into: SDL's surface of the window, or the canvas's memory.
  SDL_Surface* target();
  void send(bool whole);

  SDL_Window* window_ = nullptr;
#if defined(ZEPHY_X11_CANVAS)
  // On X11, the window's own memory shared with the server (see x11_canvas.h), and a
  // surface over it; without it, SDL's surface of the window.
  std::unique_ptr<X11Canvas> canvas_;
  SDL_Surface* canvasSurface_ = nullptr;
  void dropCanvas();
#endif
  std::string title_ = "Zephyrine";
  int width_ = 0, height_ = 0;  // the part of the window's surface that the window shows
  // What the last frame was drawn into, and whether the next must draw all of it anyway.
  SDL_Surface* surface_ = nullptr;
  int drawnW_ = 0, drawnH_ = 0;
  bool whole_ = true;
  // The last frame, kept to draw again at another size: text as its scan (scaled straight
  // from it), a picture as its pixels.
  host::MonitorPicture picture_;
  const host::PictureChanges all_{};  // for drawing all of it again
  host::SharpScaler scaler_;
  std::vector<uint32_t> scaled_;  // where the surface's pixels are not laid out as ours
  std::vector<SDL_Rect> areas_;   // what a frame changed
};

}  // namespace desktop

// The window's pixels on an X11 display, in shared memory of our own: each frame's changed
// areas go to the window as requests on their way, without waiting for the server. (SDL's
// own window surface waits for a round trip at every update: a wake-up and a handful of
// calls into the kernel a frame, for a server that reads the memory in microseconds.)
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace desktop {

class X11Canvas {
 public:
  // For an X11 window whose server shares memory with us and shows 32-bit pixels laid out as
  // ours (0x00RRGGBB): nullptr otherwise, and the window draws through SDL's surface.
  static std::unique_ptr<X11Canvas> open(SDL_Window* window);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  // The window's size as the server has it (what shows), or 0 x 0.
  std::pair<int, int> windowSize() const;
  // Memory of width x height to draw into, kept while the size stays; false (and no
  // memory) where the server does not take it.
  bool resize(int width, int height);
  // The memory, rows `pitch()` pixels apart, as the last frame left it.
  uint32_t* pixels() const { return pixels_; }
  int pitch() const { return pitch_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // These areas of the memory to the window, without waiting for the server to take them.
  // The next frame may then write into the memory while the server still reads it: every
  // pixel written goes out again in a later request, and the server takes the requests in
  // order, so the window always ends up showing exactly the last frame (at the very worst,
  // part of a frame a moment early).
  void send(const SDL_Rect* areas, int count);

  // Until `due`, or until the server has something for the window to read (then true): the
  // window's events wait for it there, and SDL, which asks the connection for them again
  // and again each time it looks, need look only then.
  bool waitForInput(std::chrono::steady_clock::time_point due);

 private:
  struct Server;
  X11Canvas() = default;
  void release();

  std::unique_ptr<Server> server_;
  uint32_t* pixels_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
};

}  // namespace desktop

#include "host/desktop/x11_canvas.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <ctime>

namespace desktop {

struct X11Canvas::Server {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

namespace {

// Set by the error handler while the server is asked to attach the memory: a server that
// cannot reach it (over a network, another user's) answers with an error rather than a
// refusal, and the default handler would end the program.
bool refused = false;
int noteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

}  // namespace

std::unique_ptr<X11Canvas> X11Canvas::open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
  // Our pixels as they are: 32 bits, red in the third byte, least significant byte first.
  // (The bits SDL's own surface would hold for the window: a direct-colour visual, as Xvfb
  // gives, shows them through the ramps SDL set up for it.)
  const Visual* v = attributes.visual;
  const uint32_t one = 1;
  const bool littleEndian = *reinterpret_cast<const uint8_t*>(&one) == 1;
  if (attributes.depth != 24 || (v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 ||
      v->blue_mask != 0x0000FF || ImageByteOrder(display) != (littleEndian ? LSBFirst : MSBFirst))
    return nullptr;
  std::unique_ptr<X11Canvas> canvas(new X11Canvas);
  canvas->server_ = std::make_unique<Server>();
  Server& s = *canvas->server_;
  s.display = display;
  s.window = info.info.x11.window;
  s.visual = attributes.visual;
  s.depth = attributes.depth;
  XGCValues values{};
  values.graphics_exposures = False;
  s.gc = XCreateGC(display, s.window, GCGraphicsExposures, &values);
  return canvas;
}

X11Canvas::~X11Canvas() {
  release();
  if (server_ && server_->gc) XFreeGC(server_->display, server_->gc);
}

std::pair<int, int> X11Canvas::windowSize() const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(server_->display, server_->window, &attributes)) return {0, 0};
  return {attributes.width, attributes.height};
}

bool X11Canvas::resize(int width, int height) {
  if (pixels_ && width == width_ && height == height_) return true;
  release();
  if (width <= 0 || height <= 0) return false;
  Server& s = *server_;
  s.segment = {};
  s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr, &s.segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (s.image == nullptr) return false;
  auto drop = [&] {
    s.image->data = nullptr;  // not XDestroyImage's to free
    XDestroyImage(s.image);
    s.image = nullptr;
    return false;
  };
  if (s.image->bits_per_pixel != 32 || s.image->bytes_per_line % 4 != 0) return drop();
  s.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (s.segment.shmid < 0) return drop();
  void* memory = shmat(s.segment.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    return drop();
  }
  s.segment.shmaddr = s.image->data = static_cast<char*>(memory);
  s.segment.readOnly = False;
  refused = false;
  auto previous = XSetErrorHandler(noteRefusal);
  bool attached = XShmAttach(s.display, &s.segment);
  XSync(s.display, False);
  XSetErrorHandler(previous);
  // Gone from the system as soon as both sides let go of it.
  shmctl(s.segment.shmid, IPC_RMID, nullptr);
  if (!attached || refused) {
    shmdt(memory);
    return drop();
  }
  pixels_ = reinterpret_cast<uint32_t*>(memory);
  pitch_ = s.image->bytes_per_line / 4;
  width_ = width, height_ = height;
  return true;
}

void X11Canvas::release() {
  if (pixels_ == nullptr) return;
  Server& s = *server_;
  XShmDetach(s.display, &s.segment);
  XSync(s.display, False);  // the server is done with every request that read it
  shmdt(s.segment.shmaddr);
  s.image->data = nullptr;
  XDestroyImage(s.image);
  s.image = nullptr;
  pixels_ = nullptr;
  pitch_ = width_ = height_ = 0;
}

void X11Canvas::send(const SDL_Rect* areas, int count) {
  if (pixels_ == nullptr) return;
  Server& s = *server_;
  for (int i = 0; i < count; ++i) {
    int x0 = std::max(areas[i].x, 0), y0 = std::max(areas[i].y, 0);
    int x1 = std::min(areas[i].x + areas[i].w, width_), y1 = std::min(areas[i].y + areas[i].h, height_);
    if (x0 < x1 && y0 < y1)
      XShmPutImage(s.display, s.window, s.gc, s.image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
                   static_cast<unsigned>(y1 - y0), False);
  }
  // On their way now, not when SDL next looks for events.
  XFlush(s.display);
}

bool X11Canvas::waitForInput(std::chrono::steady_clock::time_point due) {
  Display* display = server_->display;
  // Events already read off the connection (with a reply that came after them) wait in
  // Xlib's queue, where polling the connection does not see them.
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  auto left = std::max(due - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return ppoll(&connection, 1, &timeout, nullptr) > 0;
}

}  // namespace desktop

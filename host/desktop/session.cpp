#include "host/desktop/session.h"

#include <chrono>
#include <iostream>

#include "app/program.h"
#include "host/desktop/screenshot.h"
#include "host/desktop/sdl_keys.h"

namespace desktop {

namespace {

const char* const CREDITS_TITLE = "Zephyrine: press a key to close";

}  // namespace

Session::Session(pc::Machine& machine, RealTimeHost& host, Display& display)
    : machine_(machine), host_(host), display_(display), audio_(machine) {
  vgaChanged_ = SDL_RegisterEvents(2);
  programEnded_ = vgaChanged_ + 1;
  machine_.vga.setChangeListener([this, event = vgaChanged_] {
    if (!listening_.load()) return;
    SDL_Event e{};
    e.type = event;
    SDL_PushEvent(&e);
  });
  // The timer runs on the audio device's clock; with no device, on a thread of its own,
  // and the magazine goes on in silence.
  if (audio_.open()) {
    host_.setTimerClock([this] { return audio_.clock(); });
  } else {
    std::cerr << "zephy: no sound device; playing silently" << std::endl;
    timer_ = std::make_unique<TimerPump>(machine_, host_);
  }
}

void Session::startMagazine() {
  magazine_ = std::thread([this] {
    end_ = host::runProgram(machine_, &programEntry);
    SDL_Event e{};
    e.type = programEnded_;
    SDL_PushEvent(&e);
  });
}

uint64_t Session::show(int64_t frame) {
  // The generation before the copy: a change that lands while it is taken is drawn again at
  // the next frame rather than taken as shown.
  uint64_t generation = machine_.vga.generation();
  if (!pacer_.current(generation)) changedAt_ = frame;
  display_.present(machine_.vga, frame);
  pacer_.shown(frame, generation, host::hasBlinkingContent(display_.picture().state()));
  return generation;
}

Session::Wait Session::nextWait(int64_t frame) {
  auto next = pacer_.next(frame, machine_.vga.generation());
  if (frame - changedAt_ < AWAKE_FRAMES && (!next || *next > frame + 1)) next = frame + 1;
  Wait wait;
  wait.everyFrame = next && *next == frame + 1;
  listening_.store(!wait.everyFrame);
  // A change that came while the listener was quiet, and so woke no one, is seen here.
  if (!wait.everyFrame && !pacer_.current(machine_.vga.generation())) next = frame + 1;
  if (!next && !titleBackAt_) return wait;
  wait.due = next ? host_.at(host::FramePacer::takenAt(*next)) : *titleBackAt_;
  if (titleBackAt_) wait.due = std::min(wait.due, *titleBackAt_);
  // Rounded up: rounded down, the last part of a millisecond before the frame would be
  // spent asking SDL for events again and again with no time to wait.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait.due - std::chrono::steady_clock::now()).count();
  wait.ms = static_cast<int>(std::max<int64_t>(ms, 0));
  return wait;
}

int Session::run() {
  // ZEPHY_FIRST_FRAME_EXIT, for the start-up benchmark: once the first frame of the
  // magazine's own drawing is on the screen, say so on standard output and close.
  const bool exitAtFirstFrame = SDL_getenv("ZEPHY_FIRST_FRAME_EXIT") != nullptr;
  const uint64_t powerOnGeneration = machine_.vga.generation();
  startMagazine();
  bool running = true;
  while (running) {
    int64_t k = host::FramePacer::frameAt(host_.now());
    if (pacer_.due(k, machine_.vga.generation())) {
      uint64_t shown = show(k);
      if (exitAtFirstFrame && shown != powerOnGeneration) {
        std::cout << "zephy: first frame shown" << std::endl;
        break;
      }
    }
    restoreTitle();
    SDL_Event e;
    Wait wait = nextWait(k);
    if (wait.everyFrame) {
      // The loop wakes at every frame anyway: events wait for it, and the loop sleeps on
      // the clock and the display's connection alone (each time SDL waits for events, or
      // looks for them, it asks the connection for them again and again). SDL looks when
      // the display has something, and every so often for its own sake (its timers: the
      // screen saver kept off, a key's release); the events of the other threads are
      // taken from its queue as they are.
      bool input = display_.waitForInput(wait.due);
      if (input || ++framesUnpumped_ >= PUMP_FRAMES) {
        framesUnpumped_ = 0;
        if (!SDL_PollEvent(&e)) continue;
      } else if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
        continue;
      }
    } else if (!SDL_WaitEventTimeout(&e, wait.ms)) {
      continue;
    }
    do running = handle(e);
    while (running && SDL_PollEvent(&e));
  }
  // Everything that pushes events stops before the window goes.
  if (!ended_) host_.requestHalt(true);
  magazine_.join();
  return end_.code;
}

// The frame as the PC drew it, and as the window shows it: the same scaler at the window's
// picture size gives the window's own pixels.
void Session::screenshot() {
  host::renderFrame(display_.picture().state(), pacer_.shownFrame(), screenshot_);
  host::Frame seen;
  auto [w, h] = display_.pictureSize();
  if (w > 0 && h > 0) {
    host::SharpScaler scaler;
    seen.width = w, seen.height = h;
    scaler.scale(screenshot_, w, h, seen.pixels);
  }
  std::string name = saveScreenshot(screenshot_, seen);
  if (name.empty()) return;
  // Said where the reader looks, for a moment.
  display_.setTitle(("Zephyrine: saved " + name).c_str());
  titleBackAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
}

void Session::restoreTitle() {
  if (!titleBackAt_ || std::chrono::steady_clock::now() < *titleBackAt_) return;
  titleBackAt_.reset();
  display_.setTitle(ended_ ? CREDITS_TITLE : display_.title().c_str());
}

bool Session::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) return false;
  if (e.type == programEnded_) {
    ended_ = true;
    // After a normal quit the credits stay up, as on the PC, until a key or the close. The
    // screen says nothing of that, so the title does.
    bool credits = end_.code == 0 && !end_.switchedOff;
    if (credits) display_.setTitle(CREDITS_TITLE);
    return credits;
  }
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
    display_.redraw();
  } else if (e.type == SDL_KEYDOWN) {
    return handleKey(e.key);
  }
  return true;
}

bool Session::handleKey(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  if (key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) {
    if (!event.repeat) display_.toggleFullscreen();
  } else if ((key.mod & KMOD_CTRL) && (key.scancode == SDL_SCANCODE_INSERT ||
                                        (key.scancode == SDL_SCANCODE_C && (key.mod & KMOD_SHIFT)))) {
    // Ctrl+Insert and Ctrl+Shift+C, the terminals' copy: the screen's text as a person
    // takes it, to the clipboard. The window's own keys: the magazine never sees them.
    if (!event.repeat && pacer_.shownFrame() >= 0) SDL_SetClipboardText(host::readableText(display_.picture().state()).c_str());
  } else if (key.scancode == SDL_SCANCODE_F5 && (key.mod & KMOD_CTRL)) {
    // The window's own key: the magazine never sees it.
    if (!event.repeat && pacer_.shownFrame() >= 0) screenshot();
  } else if (ended_) {
    // Shift, Ctrl, Alt alone are no key to the PC's keyboard buffer either, and Ctrl or
    // Alt pressed on the way to Ctrl+F5 or Alt+Enter must not end the credits.
    if (key.scancode < SDL_SCANCODE_LCTRL || key.scancode > SDL_SCANCODE_RGUI) return false;
  } else if (auto stroke = keystrokeFor(key)) {
    // Auto-repeat arrives as further presses, as the keyboard's typematic sends them.
    machine_.pressKey(*stroke);
  }
  return true;
}

}  // namespace desktop

// zephy: the magazine in a desktop window. The magazine runs on its own thread as the
// DOS program it is; this thread owns the window, turns host keys into scan codes and
// shows the emulated monitor's frames at 70.086 Hz, drawing only when something changed.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/program.h"
#include "host/common/png_writer.h"
#include "host/common/renderer.h"
#include "host/desktop/audio_output.h"
#include "host/desktop/display.h"
#include "host/desktop/quiet_standard_error.h"
#include "host/desktop/quit_signals.h"
#include "host/desktop/real_time_host.h"
#include "host/desktop/sdl_keys.h"
#include "host/desktop/timer_pump.h"
#include "platform/machine.h"

namespace {

// A frame is taken a little after its retrace began, when a program that waited for the
// retrace has made its changes: that is the picture the monitor then scans out.
constexpr pc::Nanos SCAN_OUT_DELAY = 2'000'000;

// The magazine goes on whatever happens here; a screenshot that could not be saved is said
// on standard error, as a saved one is said on standard output.
void saveScreenshot(const host::Frame& frame) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "zephy%03d.png", n);
    // A name taken in any way (a link to nowhere too) is another's.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    if (files::Outcome saved = host::writePng(frame, name); saved.ok()) {
      std::cout << "zephy: screenshot " << name << std::endl;
    } else {
      std::cerr << "zephy: could not save the screenshot " << (std::filesystem::current_path(ec) / name).string()
                << ": " << saved.reason << std::endl;
    }
    return;
  }
  std::cerr << "zephy: no screenshot saved: zephy001.png to zephy999.png are all taken" << std::endl;
}

struct ProgramEnd {
  int code = 0;
  bool closedByUser = false;
};

}  // namespace

int main(int, char**) {
  // Before any thread starts, so that every thread leaves the quit signals to the watcher.
  desktop::QuitSignals quitSignals;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(0) != 0) {
    std::cerr << "zephy: " << SDL_GetError() << "\n";
    return 1;
  }
  // The video drivers' probes print what they find missing themselves (Wayland: "XDG_RUNTIME_DIR
  // is invalid or not set"); the reader gets our own one line instead.
  bool videoUp;
  {
    desktop::QuietStandardError quiet;
    videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!videoUp) {
    std::cerr << "zephy: no display to open a window on (" << SDL_GetError() << ")\n";
    SDL_Quit();
    return 1;
  }
  auto display = std::make_unique<desktop::Display>();
  std::string error;
  if (!display->open(error)) {
    std::cerr << "zephy: " << error << "\n";
    display.reset();
    SDL_Quit();
    return 1;
  }
  // SIGHUP, SIGINT and SIGTERM close the window as its close button does (Ctrl+C in the
  // terminal, or closing the terminal, keeps the reader's changed choices).
  quitSignals.start();
  const Uint32 vgaChanged = SDL_RegisterEvents(2);
  const Uint32 programEnded = vgaChanged + 1;

  desktop::RealTimeHost host;
  pc::MachineConfig config;
  config.directory = std::filesystem::current_path();
  pc::Machine machine(config, host);
  pc::attach(&machine);
  machine.files.setStandardStreams(&std::cout, &std::cerr);
  machine.vga.setChangeListener([vgaChanged] {
    SDL_Event e{};
    e.type = vgaChanged;
    SDL_PushEvent(&e);
  });

  // The timer runs on the audio device's clock; with no device, on a thread of its own,
  // and the magazine goes on in silence.
  desktop::AudioOutput audio(machine);
  std::unique_ptr<desktop::TimerPump> timer;
  if (audio.open()) {
    host.setTimerClock([&audio] { return audio.clock(); });
  } else {
    timer = std::make_unique<desktop::TimerPump>(machine, host);
  }
  // ZEPHY_FIRST_FRAME_EXIT, for the start-up benchmark: once the first frame of the
  // magazine's own drawing is on the screen, say so on standard output and close.
  const bool exitAtFirstFrame = SDL_getenv("ZEPHY_FIRST_FRAME_EXIT") != nullptr;
  const uint64_t powerOnGeneration = machine.vga.generation();
  ProgramEnd end;
  std::thread magazine([&] {
    try {
      programEntry();
    } catch (const pc::ProgramExit& e) {
      end.code = e.code;
    } catch (const pc::MachineHalt& halt) {
      end.closedByUser = true;
      if (halt.runCloseHandler) machine.runCloseHandler();
    }
    SDL_Event e{};
    e.type = programEnded;
    SDL_PushEvent(&e);
  });

  pc::VgaState vga;
  host::Frame frame;
  uint64_t shownGeneration = ~uint64_t{0};
  int64_t shownFrame = -1;
  bool blinking = false, running = true, ended = false;
  while (running) {
    int64_t k = pc::frameAt(host.now() - SCAN_OUT_DELAY);
    bool changed = machine.vga.generation() != shownGeneration;
    // Blinking text and the cursor change every 8 frames by themselves.
    bool blinkDue = blinking && (k / 8) != (shownFrame / 8);
    if ((changed || blinkDue) && k != shownFrame) {
      machine.vga.snapshot(vga);
      shownGeneration = machine.vga.generation();
      display->present(vga, k);
      blinking = host::hasBlinkingContent(vga);
      shownFrame = k;
      changed = machine.vga.generation() != shownGeneration;
      if (exitAtFirstFrame && shownGeneration != powerOnGeneration) {
        std::cout << "zephy: first frame shown" << std::endl;
        break;
      }
    }
    int timeout = -1;
    if (changed || blinking) {
      int64_t next = changed ? k + 1 : (k / 8 + 1) * 8;
      auto due = host.at(pc::frameStart(next) + SCAN_OUT_DELAY);
      // Rounded up: rounded down, the last part of a millisecond before the frame would be
      // spent asking SDL for events again and again with no time to wait.
      auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
      timeout = static_cast<int>(std::max<int64_t>(ms, 0));
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout)) continue;
    do {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        running = false;
      } else if (e.type == programEnded) {
        ended = true;
        // After a normal quit the credits stay up, as on the PC, until a key or the close.
        if (end.code != 0 || end.closedByUser) running = false;
      } else if (e.type == SDL_WINDOWEVENT &&
                 (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
        display->redraw();
      } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keysym& key = e.key.keysym;
        if (key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) {
          if (!e.key.repeat) display->toggleFullscreen();
        } else if (key.scancode == SDL_SCANCODE_F5 && (key.mod & KMOD_CTRL)) {
          // Ctrl+F5, as the DOS emulators have it: the monitor's picture as the PC drew it,
          // before the window's scaling, into the current folder.
          if (!e.key.repeat && shownFrame >= 0) {
            host::renderFrame(vga, shownFrame, frame);
            saveScreenshot(frame);
          }
        } else if (ended) {
          // Shift, Ctrl, Alt alone are no key to the PC's keyboard buffer either, and Ctrl or
          // Alt pressed on the way to Ctrl+F5 or Alt+Enter must not end the credits.
          if (key.scancode < SDL_SCANCODE_LCTRL || key.scancode > SDL_SCANCODE_RGUI) running = false;
        } else if (auto stroke = desktop::keystrokeFor(key)) {
          // Auto-repeat arrives as further presses, as the keyboard's typematic sends them.
          machine.pressKey(*stroke);
        }
      }
    } while (running && SDL_PollEvent(&e));
  }

  // Everything that pushes events stops before the window goes.
  if (!ended) host.requestHalt(true);
  magazine.join();
  quitSignals.stop();
  audio.close();
  if (timer) timer->stop();
  pc::attach(nullptr);
  display.reset();
  SDL_Quit();
  return end.code;
}

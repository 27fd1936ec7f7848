// One run of the magazine in the window: the magazine on a thread of its own as the DOS
// program it is, its timer on the audio device's clock (or on a thread of its own where
// there is no device), and this thread's loop, which turns host keys into the PC's, and
// shows the emulated monitor's frames at 70.086 Hz, drawing only when something changed.
#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "host/common/frame_pacer.h"
#include "host/common/magazine_pc.h"
#include "host/common/renderer.h"
#include "host/common/scaler.h"
#include "host/desktop/audio_output.h"
#include "host/desktop/display.h"
#include "host/desktop/real_time_host.h"
#include "host/desktop/timer_pump.h"
#include "platform/machine.h"

namespace desktop {

class Session {
 public:
  Session(pc::Machine& machine, RealTimeHost& host, Display& display);
  // The sound and the timer stop here, after the magazine has.
  ~Session() = default;

  // Until the window is closed, the program ends with an error, or a key after the credits;
  // the program's exit code.
  int run();

 private:
  void startMagazine();
  // Draws frame `frame`; the VGA's generation it shows.
  uint64_t show(int64_t frame);
  // How long the loop may sleep before the next frame falls due: `ms` (-1: until an
  // event), or, while it wakes at every frame, until `due`.
  struct Wait {
    int ms = -1;
    bool everyFrame = false;
    std::chrono::steady_clock::time_point due;
  };
  Wait nextWait(int64_t frame);
  // One event; false when the window is to close.
  bool handle(const SDL_Event& e);
  bool handleKey(const SDL_KeyboardEvent& key);
  void screenshot();
  // The title as it was, once a screenshot's name has been shown for a moment.
  void restoreTitle();

  pc::Machine& machine_;
  RealTimeHost& host_;
  Display& display_;
  AudioOutput audio_;
  std::unique_ptr<TimerPump> timer_;
  Uint32 vgaChanged_ = 0, programEnded_ = 0;  // the events the other threads push

  std::thread magazine_;
  host::ProgramEnd end_;
  bool ended_ = false;

  host::FramePacer pacer_;
  // While the picture keeps changing, the loop wakes at every frame by itself, and the
  // VGA's change listener stays quiet: its wake-up is an event through the display
  // server, once a frame. A second after the last change the loop waits for it again.
  static constexpr int64_t AWAKE_FRAMES = 70;
  int64_t changedAt_ = -AWAKE_FRAMES;  // the last frame drawn with a change in it
  std::atomic<bool> listening_{true};
  // Frames since SDL last looked for the display's events, and how many may pass.
  static constexpr int PUMP_FRAMES = 16;
  int framesUnpumped_ = 0;
  host::Frame screenshot_;
  std::optional<std::chrono::steady_clock::time_point> titleBackAt_;
};

}  // namespace desktop

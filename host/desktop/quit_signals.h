// SIGHUP (its terminal closed), SIGINT and SIGTERM close the window as its close button
// does, so the reader's changed choices are kept however the window was told to go. A handler
// that sets a flag can fire just after the event loop checked it and went to sleep without a
// timeout, so the wake-up is lost (the window once sat out a TERM for minutes). Instead the
// signals are blocked in every thread and taken by one thread of its own, which pushes
// SDL_QUIT: a push always wakes the event loop. A signal already ignored when the window
// starts (nohup ignores SIGHUP) is left ignored.
#pragma once
#include <signal.h>

#include <atomic>
#include <thread>

namespace desktop {

class QuitSignals {
 public:
  // First thing in main, before any thread starts: threads inherit the blocked set.
  QuitSignals();
  ~QuitSignals() { stop(); }

  // Once SDL's events are up; a signal that came earlier is waiting and is taken now.
  void start();
  // Before SDL_Quit: no push may race with the window's teardown.
  void stop();

 private:
  void run();

  sigset_t signals_;
  int wakeSignal_ = 0;  // one of signals_, to wake the thread for stop(); 0 when none is taken
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace desktop

// SIGINT and SIGTERM close the window as its close button does. A handler that sets a flag
// can fire just after the event loop checked it and went to sleep without a timeout, so the
// wake-up is lost (the window once sat out a TERM for minutes). Instead both signals are
// blocked in every thread and taken by one thread of its own, which pushes SDL_QUIT: a push
// always wakes the event loop.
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
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace desktop

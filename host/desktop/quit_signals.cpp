#include "host/desktop/quit_signals.h"

#include <SDL.h>
#include <pthread.h>

namespace desktop {

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void QuitSignals::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void QuitSignals::run() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (stopping_.load()) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

void QuitSignals::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // Wakes the thread's sigwait; the signal goes to that thread alone.
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

}  // namespace desktop

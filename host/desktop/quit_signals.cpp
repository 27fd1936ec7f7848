#include "host/desktop/quit_signals.h"

#include <SDL.h>
#include <pthread.h>

namespace desktop {

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    // Ignored by whoever started the window (nohup, a script's job started with &): left so.
    // Blocked, it would not be dropped: Linux keeps a blocked signal for sigwait even when
    // it is ignored.
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaddset(&signals_, signal);
    wakeSignal_ = signal;
  }
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void QuitSignals::start() {
  if (wakeSignal_ != 0 && !thread_.joinable()) thread_ = std::thread([this] { run(); });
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
  // Wakes the thread's sigwait with one of its own signals; it goes to that thread alone.
  pthread_kill(thread_.native_handle(), wakeSignal_);
  thread_.join();
}

}  // namespace desktop

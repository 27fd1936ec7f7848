// zephy: the magazine in a desktop window (host/desktop/session.h: how it runs there).
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "host/common/magazine_pc.h"
#include "host/desktop/display.h"
#include "host/desktop/quit_signals.h"
#include "host/desktop/real_time_host.h"
#include "host/desktop/session.h"

int main(int, char**) {
  // Before any thread starts, so that every thread leaves the quit signals to the watcher.
  desktop::QuitSignals quitSignals;
  std::string error;
  std::unique_ptr<desktop::Display> display = desktop::Display::openWindow(error);
  if (!display) {
    std::cerr << "zephy: " << error << "\n";
    return 1;
  }
  // SIGHUP, SIGINT and SIGTERM close the window as its close button does (Ctrl+C in the
  // terminal, or closing the terminal, keeps the reader's changed choices).
  quitSignals.start();
  int code = 0;
  {
    desktop::RealTimeHost host;
    pc::MachineConfig config;
    config.directory = std::filesystem::current_path();
    host::MagazinePc pc(config, host, &std::cout, &std::cerr);
    desktop::Session session(pc.machine, host, *display);
    code = session.run();
    // No push may race with the window's teardown.
    quitSignals.stop();
  }
  display.reset();
  SDL_Quit();
  return code;
}

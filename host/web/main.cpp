// zephy in a web page: the magazine and the emulated PC compiled to WebAssembly. The page's
// script (page.js) fetches ZEPHY.EXE and the songs into the PC's folder, then main runs the
// magazine on the page's thread; every wait of the magazine gives the page back to the
// browser (asyncify) until a key, the next frame or more sound is due.
#include <emscripten/emscripten.h>

#include <iostream>
#include <sstream>

#include "app/program.h"
#include "host/common/issue_stamp_reader.h"
#include "host/common/magazine_pc.h"
#include "host/web/page_bridge.h"
#include "host/web/web_host.h"
#include "host/web/web_keys.h"
#include "platform/machine.h"

namespace {

// The folder the page fills before main runs: the DOS current directory.
constexpr const char* FOLDER = "/zephy";

pc::Machine* running = nullptr;  // while the magazine runs and takes keys
web::WebHost* webHost = nullptr;

}  // namespace

// A key from the page's keydown event (its KeyboardEvent.code; modifiers: 1 Shift,
// 2 CapsLock, 4 NumLock). Returns 1 when the PC's keyboard has the key, so that the page
// keeps the browser from acting on it too.
extern "C" EMSCRIPTEN_KEEPALIVE int zephy_key(const char* code, int modifiers) {
  if (running == nullptr || code == nullptr) return 0;
  auto stroke = web::keystrokeForCode(code, {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
  if (!stroke) return 0;
  // Held keys repeat as further presses, as the keyboard's typematic sends them.
  running->pressKey(*stroke);
  return 1;
}

// The page is going away (reload, another page, the tab closed): the machine is switched
// off at the magazine's next wait, keeping the reader's changed choices as the window's
// close does. The page wakes the magazine right after.
extern "C" EMSCRIPTEN_KEEPALIVE void zephy_power_off() {
  if (running && webHost) webHost->requestHalt();
}

namespace {
std::string screenReading;  // what the page reads back after the call
}  // namespace

// What the screen on the canvas says, for the page's text for screen readers: what the
// reader's keys highlighted since the last call, a form feed (which no screen cell gives),
// the last highlight on the text screen shown last (a picture's title), a form feed, then
// the screen's text as a person takes it (none in mode 13h). UTF-8, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zephy_read_screen() {
  if (webHost == nullptr || webHost->shownScreen() == nullptr) return "";
  host::ScreenReader::Reading reading = webHost->readScreen();
  screenReading = reading.highlight + '\f' + reading.title + '\f' + reading.text;
  return screenReading.c_str();
}

// The screen's text for the copy keys and button, as the window's copy gives it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zephy_screen_text() {
  screenReading = webHost ? webHost->screenText() : std::string();
  return screenReading.c_str();
}

int main() {
  // Never destroyed: the page may still call in after the magazine has ended.
  static web::BrowserPage page;
  static web::WebHost host(page);
  static std::ostringstream errors;
  pc::MachineConfig config;
  config.directory = FOLDER;
  static host::MagazinePc pc(config, host, &std::cout, &errors);
  pc::Machine& machine = pc.machine;
  host.attach(machine);
  machine.files.setWriteListener([](const std::filesystem::path& path) { page.keepFile(path); });

  // The program here is not the packed ZEPHY.EXE itself: take the issue's place from the
  // ZEPHY.EXE it will read, as the headless host does.
  host::adoptIssueOffsetOf(machine.files.resolve("ZEPHY.EXE"));

  running = &machine;
  webHost = &host;
  host::ProgramEnd end = host::runProgram(machine, &programEntry);
  running = nullptr;
  if (!errors.str().empty()) std::cerr << errors.str() << std::flush;
  page.ended(end.code, errors.str(), end.switchedOff);
  if (!end.switchedOff) host.keepShowing();
  return 0;
}

// Feeds any bytes to loadSettings as ZEPHY.CFG. However long the file and whatever its bytes,
// the loader must keep the choices inside the ranges the magazine has (font 0..6, design
// 0..4, song 0..5), keep the three bytes as read, fail only for a file shorter than three
// bytes (then leaving the choices as they were), and give its handle back; what it saves
// must load again as the same choices.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/fuzz_check.h"
#include "tests/support/test_host.h"

namespace {

using pc::testing::fuzzCheck;

struct Harness {
  Harness() {
    pc::MachineConfig config;
    config.directory = folder.path;
    pc = std::make_unique<pc::testing::TestPc>(config);
  }
  ~Harness() { pc.reset(); }
  pc::testing::ScratchFolder folder{"zephy-settings-fuzz-"};
  std::unique_ptr<pc::testing::TestPc> pc;
};

bool inRange(const Settings& s) {
  return s.font >= 0 && s.font < FONT_COUNT && s.interface >= 0 && s.interface < INTERFACE_COUNT && s.song >= 0 &&
         s.song < SONG_COUNT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.folder.path / "ZEPHY.CFG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Choices already made in this run (by the pickers), so that a failed load is seen to
  // leave them alone.
  settings = Settings{};
  settings.font = 2, settings.interface = 3, settings.song = 1;
  const Settings before = settings;

  const bool loaded = loadSettings();
  fuzzCheck(loaded == (size >= 3));
  fuzzCheck(h.pc->m->files.openCount() == 0);
  fuzzCheck(inRange(settings));
  if (!loaded) {
    fuzzCheck(settings.font == before.font && settings.interface == before.interface && settings.song == before.song);
    return 0;
  }
  fuzzCheck(settings.fontInFile == data[0] && settings.interfaceInFile == data[1] && settings.songInFile == data[2]);
  fuzzCheck(settings.font == (data[0] < FONT_COUNT ? data[0] : 0));
  fuzzCheck(settings.interface == (data[1] < INTERFACE_COUNT ? data[1] : 0));
  fuzzCheck(settings.song == (data[2] < SONG_COUNT ? data[2] : 0));

  const Settings loadedNow = settings;
  saveSettings();
  settings = Settings{};
  fuzzCheck(loadSettings());
  fuzzCheck(settings.font == loadedNow.font && settings.interface == loadedNow.interface && settings.song == loadedNow.song);
  fuzzCheck(!settingsChanged());
  fuzzCheck(h.pc->m->files.openCount() == 0);
  return 0;
}

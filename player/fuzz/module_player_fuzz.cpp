// Feeds arbitrary bytes to the player as a song file: the loader must refuse it or load it,
// and a loaded song must then play (sequencer and mixer, a second of interrupts) without
// touching memory outside the player's own, whatever its patterns and samples say.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "tests/support/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"
#include "player/player.h"
#include "player/player_state.h"

namespace {

struct Harness {
  Harness() {
    pc::MachineConfig config;
    config.directory = folder.path;
    pc = std::make_unique<pc::testing::TestPc>(config);
    playerInit(AUTO_DEVICE);
    playerSetRate(8000);
  }
  ~Harness() { pc.reset(); }
  pc::testing::ScratchFolder folder{"zephy-song-fuzz-"};
  std::unique_ptr<pc::testing::TestPc> pc;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.folder.path / "SONG.MOD", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (playerLoadModule("SONG.MOD") == 0 && playerStart()) h.pc->host.advance(1'000'000'000);
  playerStop();
  pc::testing::fuzzCheck(h.pc->m->memory.blockCount() == 0 && h.pc->m->files.openCount() == 0);
  return 0;
}

// A fresh emulated PC and a fresh player for every test: the player's state is the DOS
// program's global state, so each test starts it from power-on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/module_builder.h"
#include "platform/dos.h"
#include "player/mixer.h"
#include "player/timer_hook.h"
#include "player/module_header.h"
#include "player/module_loader.h"
#include "player/output_devices.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/sequencer.h"
#include "tests/support/test_host.h"

namespace zephy::testing {

// A folder of its own for each test's song files.
inline std::filesystem::path freshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(::testing::TempDir()) / ("zephy-player-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct PlayerPc {
  explicit PlayerPc(pc::MachineConfig config = {}) {
    resetPlayer();
    folder = freshFolder();
    config.directory = folder;
    machine = std::make_unique<pc::testing::TestPc>(config);
    machine->m->setSoundSink({[](void* self, pc::Nanos, uint8_t b) { static_cast<PlayerPc*>(self)->sent.push_back(b); }, this});
  }
  // The machine goes first, with the files it holds open; then the test's folder.
  ~PlayerPc() {
    resetPlayer();
    machine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  pc::Machine& m() { return *machine->m; }

  // The program's own start: automatic device, 8,000 Hz.
  void init(uint16_t device = AUTO_DEVICE, uint16_t rate = 8000) {
    playerInit(device);
    playerSetRate(rate);
  }

  uint16_t load(const ModuleBuilder& song, const char* name = "SONG.MOD") {
    song.write(folder / name);
    return playerLoadModule(name);
  }

  // Loads and lets the sequencer run without the timer, tick by tick.
  void loadForTicks(const ModuleBuilder& song) {
    init();
    ASSERT_EQ(load(song), LOAD_OK);
    player.state.halted = false;
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) sequencerTick();
  }

  void advanceSeconds(double s) { machine->host.advance(static_cast<pc::Nanos>(s * 1e9)); }
  void interrupts(int n) {
    for (int i = 0; i < n; ++i) machine->host.waitUntil(m().nextTimerInterrupt());
  }

  std::filesystem::path folder;
  std::unique_ptr<pc::testing::TestPc> machine;
  std::vector<uint8_t> sent;
};

// A row as the sequencer read it.
struct RowRead {
  uint8_t position, pattern, row, speed;
  bool operator==(const RowRead&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RowRead& r) {
  return os << "{pos " << int(r.position) << ", pat " << int(r.pattern) << ", row " << int(r.row)
            << ", speed " << int(r.speed) << "}";
}

inline std::vector<RowRead>& rowsRead() {
  static std::vector<RowRead> rows;
  return rows;
}

inline void recordRow(uint8_t position, uint8_t pattern, uint8_t row, uint8_t speed) {
  rowsRead().push_back({position, pattern, row, speed});
}

inline void watchRows() {
  rowsRead().clear();
  player.rowObserver = &recordRow;
}

}  // namespace zephy::testing

#include "tools/mod/zephy_mod.h"

#include <CLI/CLI.hpp>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "files/output_file.h"
#include "host/common/magazine_pc.h"
#include "host/common/virtual_host.h"
#include "host/common/wav_writer.h"
#include "platform/machine.h"
#include "player/module_loader.h"
#include "player/player.h"
#include "player/player_state.h"

namespace zephymod {

namespace {

namespace fs = std::filesystem;

// The song goes into a folder of its own under a plain DOS name, so that any host file
// name works and no other file of its folder can be taken for it (DOS names ignore case).
constexpr const char* DOS_NAME = "SONG.MOD";
constexpr double MAX_SECONDS = 36'000;  // keeps a WAV at the highest rate below 4 GB

class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "zephy-mod-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What the sound sink and the row observer write to; the observer, a plain function
// called inside the timer interrupt, can reach the run only this way.
struct Recording {
  const pc::Machine* machine = nullptr;
  uint64_t firstInterrupt = 0;  // the machine's interrupt count at playerStart
  files::OutputFile* rows = nullptr;
  host::WavWriter* wav = nullptr;
  // The samples go to the file a buffer at a time, not a write call each.
  std::array<uint8_t, 16384> buffer{};
  size_t buffered = 0;

  // A failed write shows when the file is closed.
  void flush() {
    if (wav && buffered > 0) wav->write(std::span<const uint8_t>(buffer.data(), buffered));
    buffered = 0;
  }
  static void sample(void* self, pc::Nanos, uint8_t value) {
    auto* r = static_cast<Recording*>(self);
    r->buffer[r->buffered++] = value;
    if (r->buffered == r->buffer.size()) r->flush();
  }
};
Recording* recording = nullptr;

// SAMPLE is the interrupt that read the row, counted from playerStart: the one whose
// sample was sent just before (the tick comes after the output in the handler).
void writeRow(uint8_t position, uint8_t pattern, uint8_t row, uint8_t speed) {
  if (recording == nullptr || recording->rows == nullptr) return;
  std::string line = std::to_string(recording->machine->timerInterrupts() - recording->firstInterrupt) + ' ' +
                     std::to_string(position) + ' ' + std::to_string(pattern) + ' ' + std::to_string(row) + ' ' +
                     std::to_string(speed) + '\n';
  recording->rows->write(std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
}

bool isStandardOutput(const std::string& path) {
  struct stat file {}, output {};
  return !path.empty() && ::stat(path.c_str(), &file) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
         file.st_dev == output.st_dev && file.st_ino == output.st_ino;
}

}  // namespace

const char* loadResultName(unsigned result) {
  switch (result) {
    case LOAD_OK: return "loaded";
    case LOAD_OPEN_FAILED: return "the file does not open";
    case LOAD_HEADER_FAILED: return "the header does not read";
    case LOAD_PATTERN_MEMORY: return "no memory (or no slot) for a pattern";
    case LOAD_PATTERN_READ: return "a pattern does not read";
    case LOAD_SAMPLE_MEMORY: return "no memory for a sample";
    case LOAD_SAMPLE_READ: return "a sample does not read";
    case LOAD_CLOSE_FAILED: return "the file does not close";
    case LOAD_SAMPLE_TOO_LONG: return "a sample is 64 KB or longer";
    default: return "unknown";
  }
}

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Plays a four-channel song with the magazine's own player on the emulated PC, in "
               "virtual time, and prints the load result."};
  cli.name("zephy-mod");
  std::string songPath, wavPath, rowsPath;
  double seconds = 60;
  uint16_t rate = 8000;
  cli.add_option("song", songPath, "The song file")->required();
  cli.add_option("--wav", wavPath,
                 "Write what the player sends to the Sound Blaster, one byte per timer interrupt, "
                 "as an 8-bit mono WAV");
  // NaN passes a range (no comparison holds for it), so finiteness is checked first.
  cli.add_option("--seconds", seconds, "How long to play for --wav and --rows (default 60)")
      ->check(CLI::Validator(
          [](std::string& text) {
            double v = 0;
            return CLI::detail::lexical_cast(text, v) && std::isfinite(v) ? std::string() : "not a number of seconds";
          },
          "", "finite"))
      ->check(CLI::Range(0.0, MAX_SECONDS));
  cli.add_option("--rows", rowsPath,
                 "Write one line per row read: SAMPLE POSITION PATTERN ROW SPEED, SAMPLE being "
                 "the WAV sample whose interrupt read the row (its notes sound from the next)");
  cli.add_option("--rate", rate, "The player's output rate in Hz, as playerSetRate (default 8000)")
      ->check(CLI::Range(static_cast<int>(MINIMUM_SAMPLE_RATE), 65'535));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = cli.exit(e, out, err);
    return status == 0 ? 0 : EXIT_USAGE;
  }

  PrivateFolder folder;
  if (folder.path().empty()) {
    err << "zephy-mod: no temporary folder for the song\n";
    return EXIT_CANNOT_WRITE;
  }
  std::error_code ec;
  if (fs::is_regular_file(songPath, ec)) fs::copy_file(songPath, folder.path() / DOS_NAME, ec);

  pc::MachineConfig config;  // the PC every host builds: a card at 220h, LPT1 at 378h
  config.directory = folder.path();
  host::VirtualHost virtualHost;
  host::MagazinePc pc(config, virtualHost);
  pc::Machine& machine = pc.machine;
  virtualHost.setMachine(&machine);
  resetPlayer();  // a fresh run of the program

  playerInit(AUTO_DEVICE);
  playerSetRate(rate);
  uint16_t result = playerLoadModule(DOS_NAME);
  // A WAV or rows sent to standard output (--wav /dev/stdout) must not get the words too.
  std::ostream& said = isStandardOutput(wavPath) || isStandardOutput(rowsPath) ? err : out;
  said << songPath << ": load result " << result << " (" << loadResultName(result) << ")\n";

  int status = result;
  if (result == LOAD_OK && (!wavPath.empty() || !rowsPath.empty())) {
    std::optional<files::OutputFile> rows;
    if (!rowsPath.empty()) rows.emplace().open(rowsPath);
    host::WavWriter wav;
    Recording rec;
    rec.machine = &machine;
    rec.rows = rows ? &*rows : nullptr;
    rec.wav = wavPath.empty() ? nullptr : &wav;
    if (rec.wav) machine.setSoundSink({&Recording::sample, &rec});
    recording = &rec;
    player.rowObserver = &writeRow;

    rec.firstInterrupt = machine.timerInterrupts();
    playerStart();
    bool opened = (!rows || rows->isOpen()) &&
                  (wavPath.empty() || wav.open(wavPath, host::wavRateForTimerCount(machine.timer.channel(0).count)));
    if (opened) virtualHost.waitUntil(virtualHost.now() + static_cast<pc::Nanos>(seconds * 1e9));
    playerStop();
    rec.flush();

    recording = nullptr;
    player.rowObserver = nullptr;
    machine.setSoundSink({});
    // Each output that failed is named with its reason; the status is the first one's.
    files::Outcome written;
    auto finish = [&](const std::string& path, const files::Outcome& o) {
      if (!o.ok()) err << "zephy-mod: " << path << ": " << o.reason << "\n";
      written &= o;
    };
    if (rows) {
      if (opened) rows->commit();
      finish(rowsPath, rows->outcome());
    }
    if (!wavPath.empty()) {
      if (opened) wav.close();
      // An output that never opened because the other one did not is no fault of its own.
      if (opened || !wav.outcome().ok()) finish(wavPath, wav.outcome());
    }
    if (!written.ok()) status = written.status;
  }
  return status;
}

}  // namespace zephymod

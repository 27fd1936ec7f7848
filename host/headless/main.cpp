// zephy-headless: the magazine on the emulated PC with no window or audio device, in
// virtual time, driven by a script of keys; what it showed and played goes to files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

#include "app/program.h"
#include "files/output_file.h"
#include "host/common/issue_stamp_reader.h"
#include "host/common/magazine_pc.h"
#include "host/common/png_writer.h"
#include "host/common/renderer.h"
#include "host/common/virtual_host.h"
#include "host/common/wav_writer.h"
#include "host/headless/key_script.h"
#include "platform/machine.h"

namespace {

constexpr int EXIT_STOPPED_WAITING = 100;
constexpr int EXIT_MAX_FRAMES = 101;
constexpr int EXIT_USAGE = 64;

struct Stop {
  int status;
};

// A port is decimal, or hex after 0x: digits only (no sign, no spaces), at most FFFFh.
bool parsePort(std::string_view text, uint16_t& port) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2), base = 16;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (ec != std::errc() || end != text.data() + text.size() || v > 0xFFFF) return false;
  port = static_cast<uint16_t>(v);
  return true;
}

// Exactly four ports separated by commas; nothing is stored unless all four are good.
bool parsePrinterPorts(std::string_view text, uint16_t (&ports)[4]) {
  std::array<uint16_t, 4> parsed{};
  for (size_t n = 0; n < parsed.size(); ++n) {
    size_t comma = text.find(',');
    bool last = n + 1 == parsed.size();
    if (last != (comma == std::string_view::npos)) return false;  // too few, or too many
    if (!parsePort(text.substr(0, comma), parsed[n])) return false;
    if (!last) text.remove_prefix(comma + 1);
  }
  std::copy(parsed.begin(), parsed.end(), ports);
  return true;
}

struct Options {
  std::string keys, screenPath, attrsPath, pngPath, wavPath;
  int64_t maxFrames = 0;
  pc::MachineConfig config;
  std::vector<host::KeyItem> items;
};

// The command line, or the status to exit with at once (--help, a bad line).
std::variant<Options, int> readCommandLine(int argc, char** argv) {
  CLI::App cli{"Runs the magazine in virtual time, with no window or audio device."};
  Options o;
  std::string soundBlaster = "0x220", lpt = "0x378,0,0,0", maxFramesText = "1000000";
  cli.add_option("--keys", o.keys, "Key items separated by spaces: NAME, ~NAME, wait:N");
  cli.add_option("--screen", o.screenPath, "Write the final screen's characters (UTF-8)");
  cli.add_option("--attrs", o.attrsPath, "Write the final screen's attributes (hex)");
  cli.add_option("--png", o.pngPath, "Write the final screen as a PNG");
  cli.add_option("--wav", o.wavPath, "Write the sound output as an 8-bit WAV");
  cli.add_option("--max-frames", maxFramesText, "Stop after this many frames");
  cli.add_option("--sound-blaster", soundBlaster, "Sound Blaster base port, or none");
  cli.add_option("--lpt", lpt, "The four printer ports, 0 for absent");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = cli.exit(e);
    return rc == 0 ? 0 : EXIT_USAGE;
  }
  auto refuse = [](const std::string& what) {
    std::cerr << "zephy-headless: " << what << "\n";
    return EXIT_USAGE;
  };
  // Read here rather than by CLI11, which lets a number too large for int64_t through.
  auto [end, ec] = std::from_chars(maxFramesText.data(), maxFramesText.data() + maxFramesText.size(), o.maxFrames);
  if (ec != std::errc() || end != maxFramesText.data() + maxFramesText.size() || o.maxFrames <= 0)
    return refuse("--max-frames wants a whole number of frames above 0, not '" + maxFramesText + "'");
  o.config.directory = std::filesystem::current_path();
  if (soundBlaster == "none")
    o.config.soundBlasterBase = 0;
  else if (!parsePort(soundBlaster, o.config.soundBlasterBase))
    return refuse("--sound-blaster wants a port or none, not '" + soundBlaster + "'");
  if (!parsePrinterPorts(lpt, o.config.printerPorts))
    return refuse("--lpt wants four ports, as 0x378,0,0,0, not '" + lpt + "'");
  std::string error;
  auto items = host::parseKeyScript(o.keys, error);
  if (!items) return refuse("--keys: " + error);
  o.items = std::move(*items);
  return o;
}

// Every byte sent to the card's DAC or a converter, one per timer interrupt while music
// plays; the WAV's rate follows the timer's rate when the first byte came.
class Recorder {
 public:
  Recorder(pc::Machine& machine, std::string path) : machine_(machine), path_(std::move(path)) {
    if (!path_.empty()) machine.setSoundSink({&Recorder::sample, this});
  }
  ~Recorder() { machine_.setSoundSink({}); }
  files::Outcome finish() {
    if (path_.empty()) return {};
    // Nothing sent at all still gives a (silent, empty) file at the magazine's rate.
    if (!opened_) return host::writeWav(path_, host::wavRateForTimerCount(149), {});
    wav_.close();
    return wav_.outcome();
  }

 private:
  static void sample(void* self, pc::Nanos, uint8_t value) {
    auto* r = static_cast<Recorder*>(self);
    if (!r->opened_) {
      r->opened_ = true;
      r->wav_.open(r->path_, host::wavRateForTimerCount(r->machine_.timer.channel(0).count));
    }
    r->wav_.write(value);
  }
  pc::Machine& machine_;
  std::string path_;
  host::WavWriter wav_;
  bool opened_ = false;
};

// The key script drives the virtual host's waits: a key typed when the magazine waits for
// one, time let pass for a wait item, and the run stopped when the script is used up or
// --max-frames is reached.
void driveByScript(host::VirtualHost& virtualHost, pc::Machine& machine, host::KeyScript& script, int64_t maxFrames) {
  auto frame = [&] { return pc::frameAt(virtualHost.now()); };
  auto act = [&, frame](host::KeyScript::Wait w) {
    if (w == host::KeyScript::Wait::USED_UP) throw Stop{EXIT_STOPPED_WAITING};
    if (w == host::KeyScript::Wait::LET_TIME_PASS) virtualHost.waitUntil(pc::frameStart(frame() + 1));
  };
  virtualHost.onKeyWait = [&, frame, act] { act(script.keyWait(frame(), machine)); };
  virtualHost.onKeyboardCheck = [&, frame, act](bool empty) { act(script.keyboardChecked(frame(), empty, machine)); };
  virtualHost.onFrame = [&, maxFrames](int64_t f) {
    if (f >= maxFrames) throw Stop{EXIT_MAX_FRAMES};
    script.advance(f, machine);
  };
}

// Each output that could not be written is named with its reason; the outcome is the first
// failure's: a run whose files are missing did not do its work.
files::Outcome writeOutputs(const Options& o, const pc::VgaState& vga, int64_t frame, Recorder& recorder) {
  files::Outcome written;
  auto output = [&](const std::string& path, const files::Outcome& outcome) {
    if (!outcome.ok()) std::cerr << "zephy-headless: " << path << ": " << outcome.reason << "\n";
    written &= outcome;
  };
  if (!o.screenPath.empty()) output(o.screenPath, files::writeFile(o.screenPath, host::screenText(vga)));
  if (!o.attrsPath.empty()) output(o.attrsPath, files::writeFile(o.attrsPath, host::screenAttributes(vga)));
  if (!o.pngPath.empty()) {
    host::Frame picture;
    host::renderFrame(vga, frame, picture);
    output(o.pngPath, host::writePng(picture, o.pngPath));
  }
  output(o.wavPath, recorder.finish());
  output("standard output", files::finishStandardOutput());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  auto read = readCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&read)) return *status;
  Options& o = std::get<Options>(read);

  host::VirtualHost virtualHost;
  host::MagazinePc pc(o.config, virtualHost, &std::cout, &std::cerr);
  virtualHost.setMachine(&pc.machine);
  Recorder recorder(pc.machine, o.wavPath);
  host::KeyScript script(std::move(o.items));
  driveByScript(virtualHost, pc.machine, script, o.maxFrames);
  // The magazine here is not the packed program itself: take the issue's place from the
  // ZEPHY.EXE it will read, as loading that program would have.
  host::adoptIssueOffsetOf(pc.machine.files.resolve("ZEPHY.EXE"));

  int status = 0;
  try {
    script.advance(pc::frameAt(virtualHost.now()), pc.machine);  // leading ~ items are typed before anything runs
    host::ProgramEnd end = host::runProgram(pc.machine, &programEntry);
    status = end.switchedOff ? EXIT_STOPPED_WAITING : end.code;
  } catch (const Stop& s) {
    status = s.status;
  }
  pc::VgaState vga;
  pc.machine.vga.snapshot(vga);
  files::Outcome written = writeOutputs(o, vga, pc::frameAt(virtualHost.now()), recorder);
  return written.ok() ? status : written.status;
}

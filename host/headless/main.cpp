// zephy-headless: the magazine on the emulated PC with no window or audio device, in
// virtual time, driven by a script of keys; what it showed and played goes to files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/program.h"
#include "files/output_file.h"
#include "host/common/issue_stamp_reader.h"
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Runs the magazine in virtual time, with no window or audio device."};
  std::string keys, screenPath, attrsPath, pngPath, wavPath, soundBlaster = "0x220", lpt = "0x378,0,0,0";
  std::string maxFramesText = "1000000";
  cli.add_option("--keys", keys, "Key items separated by spaces: NAME, ~NAME, wait:N");
  cli.add_option("--screen", screenPath, "Write the final screen's characters (UTF-8)");
  cli.add_option("--attrs", attrsPath, "Write the final screen's attributes (hex)");
  cli.add_option("--png", pngPath, "Write the final screen as a PNG");
  cli.add_option("--wav", wavPath, "Write the sound output as an 8-bit WAV");
  cli.add_option("--max-frames", maxFramesText, "Stop after this many frames");
  cli.add_option("--sound-blaster", soundBlaster, "Sound Blaster base port, or none");
  cli.add_option("--lpt", lpt, "The four printer ports, 0 for absent");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = cli.exit(e);
    return rc == 0 ? 0 : EXIT_USAGE;
  }

  // Read here rather than by CLI11, which lets a number too large for int64_t through.
  int64_t maxFrames = 0;
  {
    auto [end, ec] = std::from_chars(maxFramesText.data(), maxFramesText.data() + maxFramesText.size(), maxFrames);
    if (ec != std::errc() || end != maxFramesText.data() + maxFramesText.size() || maxFrames <= 0) {
      std::cerr << "zephy-headless: --max-frames wants a whole number of frames above 0, not '" << maxFramesText
                << "'\n";
      return EXIT_USAGE;
    }
  }
  pc::MachineConfig config;
  config.directory = std::filesystem::current_path();
  if (soundBlaster == "none") {
    config.soundBlasterBase = 0;
  } else if (!parsePort(soundBlaster, config.soundBlasterBase)) {
    std::cerr << "zephy-headless: --sound-blaster wants a port or none, not '" << soundBlaster << "'\n";
    return EXIT_USAGE;
  }
  if (!parsePrinterPorts(lpt, config.printerPorts)) {
    std::cerr << "zephy-headless: --lpt wants four ports, as 0x378,0,0,0, not '" << lpt << "'\n";
    return EXIT_USAGE;
  }
  std::string error;
  auto items = host::parseKeyScript(keys, error);
  if (!items) {
    std::cerr << "zephy-headless: --keys: " << error << "\n";
    return EXIT_USAGE;
  }

  host::VirtualHost virtualHost;
  pc::Machine machine(config, virtualHost);
  virtualHost.setMachine(&machine);
  pc::attach(&machine);
  machine.files.setStandardStreams(&std::cout, &std::cerr);

  // Every byte sent to the card's DAC or a converter, one per timer interrupt while music
  // plays; the WAV's rate follows the timer's rate when the first byte came.
  host::WavWriter wav;
  bool wavOpened = false;
  auto record = [&](pc::Nanos, uint8_t sample) {
    if (!wavOpened) {
      wavOpened = true;
      wav.open(wavPath, host::wavRateForTimerCount(machine.timer.channel(0).count));
    }
    wav.write(sample);
  };
  if (!wavPath.empty()) machine.setSoundSink(pc::SoundSink::calling(record));

  host::KeyScript script(std::move(*items));
  auto frame = [&] { return pc::frameAt(virtualHost.now()); };
  auto act = [&](host::KeyScript::Wait w) {
    if (w == host::KeyScript::Wait::USED_UP) throw Stop{EXIT_STOPPED_WAITING};
    if (w == host::KeyScript::Wait::LET_TIME_PASS) virtualHost.waitUntil(pc::frameStart(frame() + 1));
  };
  virtualHost.onKeyWait = [&] { act(script.keyWait(frame(), machine)); };
  virtualHost.onKeyboardCheck = [&](bool empty) { act(script.keyboardChecked(frame(), empty, machine)); };
  virtualHost.onFrame = [&](int64_t f) {
    if (f >= maxFrames) throw Stop{EXIT_MAX_FRAMES};
    script.advance(f, machine);
  };

  // The magazine here is not the packed program itself: take the issue's place from the
  // ZEPHY.EXE it will read, as loading that program would have.
  host::adoptIssueOffsetOf(machine.files.resolve("ZEPHY.EXE"));

  int status = 0;
  try {
    script.advance(frame(), machine);  // leading ~ items are typed before anything runs
    programEntry();
  } catch (const pc::ProgramExit& e) {
    status = e.code;
  } catch (const Stop& s) {
    status = s.status;
  } catch (const pc::MachineHalt&) {
    status = EXIT_STOPPED_WAITING;
  }

  pc::VgaState vga;
  machine.vga.snapshot(vga);
  // Each output that could not be written is named with its reason, and the run's status is
  // then that of the first of them: a run whose files are missing did not do its work.
  files::Outcome written;
  auto output = [&](const std::string& path, const files::Outcome& o) {
    if (!o.ok()) std::cerr << "zephy-headless: " << path << ": " << o.reason << "\n";
    written &= o;
  };
  if (!screenPath.empty()) output(screenPath, files::writeFile(screenPath, host::screenText(vga)));
  if (!attrsPath.empty()) output(attrsPath, files::writeFile(attrsPath, host::screenAttributes(vga)));
  if (!pngPath.empty()) {
    host::Frame picture;
    host::renderFrame(vga, frame(), picture);
    output(pngPath, host::writePng(picture, pngPath));
  }
  if (!wavPath.empty()) {
    // Nothing sent at all still gives a (silent, empty) file at the magazine's rate.
    if (wavOpened) {
      wav.close();
      output(wavPath, wav.outcome());
    } else {
      output(wavPath, host::writeWav(wavPath, host::wavRateForTimerCount(149), {}));
    }
  }
  output("standard output", files::finishStandardOutput());
  pc::attach(nullptr);
  return written.ok() ? status : written.status;
}

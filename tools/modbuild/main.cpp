// zephy-modbuild: turns a song source (see FORMAT.md) into a 4-channel MOD file for the
// magazine's player.
//
//   zephy-modbuild SONG.txt -o OUT.mod [--quiet]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/modbuild/song.h"

namespace fs = std::filesystem;

namespace {

// The source did not read, parse or build, or the module was not written; EXIT_USAGE is for the
// command line alone.
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 64;
// No song source comes near this; a larger file is a mistake, not a song.
constexpr std::uintmax_t MAX_SOURCE_BYTES = 4 * 1024 * 1024;

// Returns the status so that main can leave with one statement; an empty reason prints the usage
// line alone.
int usage(const std::string& why) {
  if (!why.empty()) std::cerr << "zephy-modbuild: " << why << '\n';
  std::cerr << "usage: zephy-modbuild SONG.txt -o OUT.mod [--quiet]\n";
  return EXIT_USAGE;
}

bool readSource(const fs::path& path, std::string& text) {
  std::error_code ec;
  // The size is asked before the file is opened, so an oversized file is turned away without being
  // read into memory; exactly 4,194,304 bytes still passes.
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    std::cerr << path.string() << ": cannot read: " << ec.message() << '\n';
    return false;
  }
  if (size > MAX_SOURCE_BYTES) {
    std::cerr << path.string() << ": " << size << " bytes is too large for a song source\n";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path.string() << ": cannot open\n";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Written beside the target and renamed over it, so a failed run never leaves half a song
// where the magazine's build expects a whole one.
bool writeModule(const fs::path& out, const std::vector<uint8_t>& bytes) {
  fs::path partial = out;
  // Appends to the whole name, OUT.mod becoming OUT.mod.partial, so the file stays in the target's
  // folder and the rename need not cross file systems.
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open ends here too, since write does nothing on a stream that has already failed.
    if (!file) {
      std::cerr << out.string() << ": cannot write\n";
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, out, ec);
  if (ec) {
    // Printed before the removal, which reuses ec and would overwrite the reason.
    std::cerr << out.string() << ": cannot write: " << ec.message() << '\n';
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, output;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o") {
      if (i + 1 >= argc) return usage("-o needs a file name");
      // Steps past the name, so it is not read again as an option or the source; a later -o
      // replaces an earlier one.
      output = argv[++i];
    } else if (arg == "--quiet" || arg == "-q") {
      quiet = true;
    } else if (arg == "-h" || arg == "--help") {
      return usage("");
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option " + arg);
    } else if (source.empty()) {
      source = arg;
    } else {
      return usage("one song source at a time");
    }
  }
  if (source.empty() || output.empty()) return usage("a song source and -o OUT.mod are needed");

  std::string text;
  if (!readSource(source, text)) return EXIT_REFUSED;
  try {
    modbuild::SongSource song = modbuild::parseSong(text, source);
    modbuild::BuildSummary summary;
    // The module is built whole in memory first, so a SourceError leaves an existing output
    // untouched.
    std::vector<uint8_t> bytes = modbuild::buildModule(song, &summary);
    // Warnings do not stop the build, and --quiet does not hide them; it silences only the summary
    // on standard output.
    for (const std::string& w : summary.warnings) std::cerr << "warning: " << w << '\n';
    if (!writeModule(output, bytes)) return EXIT_REFUSED;
    if (!quiet)
      std::cout << output << ": \"" << song.title << "\", " << summary.positions << " positions, "
                << summary.patterns << " patterns, " << summary.samples << " samples ("
                << summary.sampleBytes << " bytes), " << summary.fileBytes << " bytes\n";
  } catch (const modbuild::SourceError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return EXIT_REFUSED;
  }
  return 0;
}

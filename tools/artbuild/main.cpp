// artbuild: compiles one art source into the magazine's data, as add_art() in CMake asks.
//
//   artbuild SOURCE NAME --header OUT.h --source OUT.cpp [--include PATH] [--width N] [--height N]
//
// A refusal names the file and the line or offset at fault; then nothing is written, so the
// files of an earlier build stay as they were.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/artbuild/art_source.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 64;

// Written beside its place and renamed into it, so that no half-written file is ever seen.
void writeFile(const fs::path& path, const std::string& text) {
  fs::path temporary = path;
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw textart::SourceError(path.string(), 0, "cannot be written");
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw textart::SourceError(path.string(), 0, "cannot be put in place");
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Zephyrine's art builder: compiles one text-mode art source into C++ data"};
  fs::path source, header, output;
  std::string name, include;
  artbuild::ArtShape shape;
  app.add_option("SOURCE", source, "the art source: .ans, .xb, .bin or .zart")->required();
  app.add_option("NAME", name, "the data's name, UPPER_SNAKE")->required();
  app.add_option("--header", header, "the header to write")->required();
  app.add_option("--source", output, "the C++ source to write")->required();
  app.add_option("--include", include, "how the source includes the header (default: assets/art/<header's name>)");
  app.add_option("--width", shape.width, "the width the art must have (binary text: its width)");
  app.add_option("--height", shape.height, "the height the art must have (ANSI: filled out to it)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return EXIT_USAGE;
  }
  if (!artbuild::validArtName(name)) {
    std::cerr << "artbuild: the name \"" << name << "\" is not UPPER_SNAKE (A-Z, 0-9 and _, a letter first)\n";
    return EXIT_USAGE;
  }
  if (include.empty()) include = "assets/art/" + header.filename().string();

  textart::Diagnostics diagnostics;
  try {
    textart::CellImage image = artbuild::readArtSource(source, shape, diagnostics);
    artbuild::GeneratedArt art = artbuild::generateArt(name, image, include, source.generic_string());
    for (const std::string& w : diagnostics.warnings) std::cerr << "warning: " << w << '\n';
    writeFile(header, art.header);
    writeFile(output, art.source);
    return 0;
  } catch (const textart::SourceError& e) {
    for (const std::string& w : diagnostics.warnings) std::cerr << "warning: " << w << '\n';
    std::cerr << "error: " << e.what() << "\nartbuild: nothing written\n";
    return EXIT_REFUSED;
  }
}

// zephy-pack: makes ZEPHY.EXE from the bare program and an issue, and lists the issue
// inside one, writes its sources back out, or makes a web edition of it.
#include <CLI/CLI.hpp>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "files/output_file.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/issue_builder.h"
#include "tools/pack/issue_extractor.h"
#include "tools/pack/issue_layout.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/manifest.h"
#include "tools/pack/program_file.h"
#include "tools/pack/web_edition.h"
#include "tools/pack/web_font.h"
#include "tools/textart/source_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 64;

// The bare program is built beside zephy-pack; an installed zephy-pack (bin/) finds it in
// lib/zephyrine/ under the same prefix, wherever that prefix is. When neither is there, the
// one beside is named as the file missing.
fs::path defaultProgram(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  fs::path beside = self.parent_path() / "zephy";
  fs::path installed = (self.parent_path() / "../lib/zephyrine/zephy").lexically_normal();
  if (!fs::exists(beside, ec) && fs::is_regular_file(installed, ec)) return installed;
  return beside;
}

void report(const pack::Diagnostics& d) {
  for (const std::string& w : d.warnings) std::cerr << "warning: " << w << '\n';
  for (const std::string& e : d.errors) std::cerr << "error: " << e << '\n';
}

// Makes the issue into the output it is given, one article after another, and says how long it
// came out; nothing when it refused, having said why.
using IssueMaker = std::function<std::optional<uint64_t>(pack::IssueOutput&)>;

constexpr size_t COPY_CHUNK = 1 << 20;

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The bare program, stamped, then the issue behind it. A regular file gets them straight into
// the temporary that takes its place once it is whole; a device or a FIFO (written in place,
// which cannot be undone), and an output that cannot be opened, get them only at the end,
// from a spool, once the issue is made and nothing refused. The packed program takes the bare
// program's permissions, so that it stays a program. A file the tool cannot write is 73, one
// it could not finish 74, and what was there before is left as it was.
// Whether the output, through its links, is a device, a FIFO or a socket, which the output file
// writes in place rather than replacing it whole.
bool writtenInPlace(const fs::path& out) {
  struct stat st;
  return ::stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int writePacked(const fs::path& program, const fs::path& out, const IssueMaker& makeIssue) {
  // The program goes first, so it is read and checked first; what is wrong with it is told
  // after what is wrong with the issue, as a build is refused for its sources before its program.
  std::vector<uint8_t> stamped;
  std::optional<std::string> programFault;
  try {
    stamped = pack::stampedProgram(pack::readFileBytes(program), program.string());
  } catch (const pack::PackError& e) {
    programFault = e.what();
  }
  std::error_code ec;
  fs::perms perms = fs::status(program, ec).permissions();
  if (ec) perms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec;
  const auto mode = static_cast<mode_t>(perms);
  // Looked for before this build's own temporary is beside them.
  std::vector<fs::path> leftovers;
  if (!programFault) leftovers = files::leftoverTemporaries(out);

  files::OutputFile output;
  const bool direct =
      !programFault && !writtenInPlace(out) && output.open(out, mode, true) && output.seekable();
  std::unique_ptr<std::FILE, CloseFile> spool;
  if (!direct) spool.reset(std::tmpfile());
  std::FILE* stream = direct ? output.stream() : spool.get();
  if (stream == nullptr) {
    std::cerr << "error: " << out.string() << ": cannot be written: no temporary file for the issue: "
              << files::reasonOf(errno) << "\nzephy-pack: nothing written\n";
    return files::EXIT_IO_ERROR;
  }
  if (direct) output.write(stamped);
  pack::IssueFile issue(stream, direct ? stamped.size() : 0);
  std::optional<uint64_t> size = makeIssue(issue);
  if (!size) return EXIT_REFUSED;
  try {
    if (programFault) throw pack::PackError(*programFault);
    pack::checkPackedSize(stamped.size(), *size, program.string());
  } catch (const pack::PackError& e) {
    std::cerr << "error: " << e.what() << "\nzephy-pack: nothing written\n";
    return EXIT_REFUSED;
  }
  // A writer killed before its rename leaves a temporary where the file system cannot keep
  // one unnamed; it is no one's now, but removing it is the user's choice.
  for (const fs::path& left : leftovers)
    std::cerr << "note: " << left.string() << " is left from a write that did not finish; remove it\n";

  if (!direct && output.open(out, mode, true) && output.write(stamped)) {
    std::vector<uint8_t> chunk(COPY_CHUNK);
    for (uint64_t at = 0; at < *size && issue.error() == 0; at += chunk.size()) {
      chunk.resize(std::min<uint64_t>(COPY_CHUNK, *size - at));
      issue.read(at, chunk);
      if (issue.error() == 0 && !output.write(chunk)) break;
    }
  }
  if (issue.error() != 0) output.fail(issue.error());
  if (!output.commit()) {
    std::cerr << "error: " << out.string() << ": " << output.outcome().reason << "\nzephy-pack: nothing written\n";
    return output.outcome().status;
  }
  std::cout << out.string() << ": program " << stamped.size() << " bytes, issue " << *size << " bytes at "
            << stamped.size() << '\n';
  return 0;
}

int build(const fs::path& manifestPath, const fs::path& out, const fs::path& program,
          const pack::ManifestOptions& options, unsigned jobs) {
  pack::Diagnostics d;
  std::optional<pack::Manifest> manifest;
  try {
    manifest = pack::readManifest(manifestPath, d, options);
  } catch (const pack::PackError& e) {
    report(d);
    std::cerr << "error: " << e.what() << "\nzephy-pack: nothing written\n";
    return EXIT_REFUSED;
  }
  return writePacked(program, out, [&](pack::IssueOutput& issue) -> std::optional<uint64_t> {
    uint64_t size = 0;
    try {
      // Converted even when the manifest has faults, so that one run reports them all.
      size = pack::buildIssue(*manifest, d, issue, {jobs});
    } catch (const pack::PackError& e) {
      report(d);
      std::cerr << "error: " << e.what() << "\nzephy-pack: nothing written\n";
      return std::nullopt;
    }
    report(d);
    if (!d.errors.empty()) {
      std::cerr << "zephy-pack: " << d.errors.size() << (d.errors.size() == 1 ? " refusal" : " refusals")
                << "; nothing written\n";
      return std::nullopt;
    }
    return size;
  });
}

int raw(const fs::path& issuePath, const fs::path& out, const fs::path& program) {
  return writePacked(program, out, [&](pack::IssueOutput& issue) -> std::optional<uint64_t> {
    try {
      textart::OpenSourceFile file(issuePath, pack::dosFileLimit());
      std::vector<uint8_t> chunk(COPY_CHUNK);
      for (uint64_t at = 0; at < file.size(); at += chunk.size()) {
        chunk.resize(std::min<uint64_t>(COPY_CHUNK, file.size() - at));
        file.readAt(at, chunk);
        issue.write(at, chunk);
      }
      return file.size();
    } catch (const pack::PackError& e) {
      std::cerr << "error: " << e.what() << "\nzephy-pack: nothing written\n";
      return std::nullopt;
    }
  });
}

int list(const fs::path& file) {
  try {
    pack::IssueListing listing = pack::listIssue(pack::PackedFileOnDisk(file));
    pack::printListing(listing, file.string(), std::cout);
    return listing.sound() ? 0 : EXIT_REFUSED;
  } catch (const pack::PackError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return EXIT_REFUSED;
  }
}

// extract's files, each written into the folder as it is made.
class FolderSink final : public pack::SourceSink {
 public:
  FolderSink(const fs::path& folder, bool force) : writer(folder, force, "extract") {}
  void put(const std::string& path, const std::function<std::span<const uint8_t>()>& next) override {
    writer.write(path, next);
  }
  pack::FolderWriter writer;
};

int extract(const fs::path& file, const fs::path& folder, bool force) {
  try {
    pack::PackedFileOnDisk packed(file);
    std::unique_ptr<FolderSink> sink;
    pack::Extraction extraction;
    try {
      extraction = pack::extractIssue(packed, file.filename().string(), [&]() -> pack::SourceSink& {
        sink = std::make_unique<FolderSink>(folder, force);
        return *sink;
      });
    } catch (const pack::PackError& e) {
      // What is already in the folder is there to stay; the user must know what it is.
      if (sink && !sink->writer.written().empty())
        throw pack::PackError(std::string(e.what()) + "\n  " + sink->writer.stopped(pack::EXTRACTED_MANIFEST));
      throw;
    }
    if (!extraction.nothing) {
      for (const std::string& note : extraction.notes) std::cout << "note: " << note << '\n';
      std::cout << (folder / pack::EXTRACTED_MANIFEST).string() << ": " << extraction.articles << " articles from "
                << file.string() << ", " << extraction.files << " files beside it\n";
    }
    for (const std::string& fault : extraction.faults) std::cerr << "error: " << fault << '\n';
    if (extraction.faults.empty()) return 0;
    std::cerr << "zephy-pack: " << file.string() << " is damaged; "
              << (extraction.nothing ? "nothing written" : "wrote what could be read") << '\n';
    return EXIT_REFUSED;
  } catch (const pack::PackError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return EXIT_REFUSED;
  }
}

int html(const fs::path& file, const fs::path& folder, bool force) {
  try {
    pack::WebEdition edition =
        pack::webEditionOf(pack::readFileBytes(file), file.filename().string(), pack::EDITION_FONT);
    if (!edition.nothing) {
      pack::writeWebEdition(edition, folder, force);
      std::cout << (folder / pack::WEB_INDEX).string() << ": " << edition.pages
                << (edition.pages == 1 ? " page" : " pages") << " for " << edition.entries
                << (edition.entries == 1 ? " entry" : " entries") << " from " << file.string() << ", "
                << edition.files.size() << " files beside it\n";
    }
    for (const std::string& fault : edition.faults) std::cerr << "error: " << fault << '\n';
    if (edition.faults.empty()) return 0;
    std::cerr << "zephy-pack: " << file.string() << " is damaged; "
              << (edition.nothing ? "nothing written" : "wrote what could be read") << '\n';
    return EXIT_REFUSED;
  } catch (const pack::PackError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return EXIT_REFUSED;
  }
}

}  // namespace

int run(int argc, char** argv) {
  CLI::App app{"Zephyrine's issue assembler: puts an issue behind the bare program as ZEPHY.EXE, and reads one\n"
               "back out: its index, its sources, or a web edition"};
  app.require_subcommand(1);
  app.footer(
      "Each command's own --help says more. How to make an issue, step by step, with every format and\n"
      "key: docs/making-an-issue.md in the source tree; installed, making-an-issue.md in\n"
      "share/doc/zephyrine/ under the prefix (/usr/share/doc/zephyrine/ from the Debian package).");
  fs::path program = defaultProgram(argv[0]);

  // An empty name would reach the file system as "" and be refused there in a message that
  // names nothing.
  const CLI::Validator named(
      [](std::string& s) {
        return s.empty() ? std::string("the file to write has an empty name (leave -o out for ZEPHY.EXE)") : "";
      },
      "");
  fs::path manifest, issueBin, listed, out = "ZEPHY.EXE";
  pack::ManifestOptions manifestOptions;
  std::string typography;
  CLI::App* buildCmd = app.add_subcommand("build", "assemble an issue from its sources");
  buildCmd->add_option("MANIFEST", manifest, "the issue's manifest (TOML)")->required();
  buildCmd->add_option("-o", out, "the packed program to write (default ZEPHY.EXE)")->check(named);
  buildCmd->add_option("--program", program, "the bare program (default: zephy beside zephy-pack)");
  buildCmd->add_option("--typography", typography,
                       "plain: fold the curly quotes, dashes, ellipses and no-break spaces code page 437 cannot "
                       "show to plain characters in every text article (an article's own typography = \"exact\" "
                       "keeps it refusing them)")
      ->check(CLI::IsMember({"plain", "exact"}));
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  buildCmd->add_option("--jobs", jobs,
                       "how many pictures to convert at once, each on a thread of its own, ahead of the article being "
                       "written (default: the machine's cores, here " + std::to_string(jobs) +
                           "; fewer while those under way would hold over 40 MB); the packed program is the same "
                           "whatever it is")
      ->check(CLI::Range(1u, 1024u));
  buildCmd->add_flag("--allow-outside", manifestOptions.allowOutside,
                     "read files the manifest names outside its own folder (by .., an absolute path or a link); "
                     "without it they are refused");

  CLI::App* rawCmd = app.add_subcommand("raw", "append ready issue bytes, unchecked");
  rawCmd->add_option("ISSUE.BIN", issueBin, "the issue's bytes")->required();
  rawCmd->add_option("-o", out, "the packed program to write (default ZEPHY.EXE)")->check(named);
  rawCmd->add_option("--program", program, "the bare program (default: zephy beside zephy-pack)");

  CLI::App* listCmd = app.add_subcommand("list", "print the index of a packed ZEPHY.EXE");
  listCmd->add_option("FILE", listed, "the packed program")->required();

  fs::path extracted, folder;
  bool force = false;
  CLI::App* extractCmd =
      app.add_subcommand("extract", "write an issue's sources: DIR/issue.toml and one file an article");
  extractCmd->add_option("FILE", extracted, "the packed program (ZEPHY.EXE) whose issue to extract")->required();
  extractCmd->add_option("DIR", folder, "the folder to write into: made when missing, refused when not empty")
      ->required();
  extractCmd->add_flag("--force", force,
                       "write into DIR though it holds files: those of the same names are replaced, the rest left");
  extractCmd->footer(
      "Writes DIR/issue.toml, the manifest (nine sections, each article's title, author and file), and\n"
      "each article once however many entries use it: text as UTF-8 in articles/*.txt, colour text as\n"
      "XBin in art/*.xb (with an ANSI copy to look at, art/*.ans), pictures as 8-bit indexed PNG in\n"
      "pictures/*.png. `zephy-pack build DIR/issue.toml`, with --program naming the bare program the\n"
      "issue was packed behind, packs the same file again, byte for byte. Where the issue holds what\n"
      "those files cannot say, the manifest and a few more files keep it (trim = false, type = \"lines\",\n"
      "palette, lines, empty = true, offset and [data] spare), and a note says so.\n"
      "A damaged issue: what can be read is written, each fault (with its section, entry and byte)\n"
      "goes to standard error, and the exit code is 1. Nothing is written outside DIR.\n"
      "Exit codes: 0 extracted whole, 1 damaged or refused, 64 a bad command line.\n"
      "Every format and key is explained in docs/making-an-issue.md.");

  fs::path edited, webFolder;
  bool webForce = false;
  CLI::App* htmlCmd =
      app.add_subcommand("html", "write a static web edition: DIR/index.html and a page an article");
  htmlCmd->add_option("FILE", edited, "the packed program (ZEPHY.EXE) whose issue to write as web pages")->required();
  htmlCmd->add_option("DIR", webFolder, "the folder to write into: made when missing, refused when not empty")
      ->required();
  htmlCmd->add_flag("--force", webForce,
                    "write into DIR though it holds files: those of the same names are replaced, the rest left");
  htmlCmd->footer(
      "Writes DIR/index.html, the nine sections with each article's title and author, linked to its\n"
      "page; DIR/articles/*.html, a page an article (once however many entries use it), with its\n"
      "title, author and section and links back and to the previous and next article: text in a\n"
      "<pre> as UTF-8, colour text in the VGA's sixteen colours (blinking where it blinks), pictures\n"
      "as PNG beside the page, shown at 4:3; DIR/zephyrine.css, and the magazine's screen font\n"
      "(" + std::string(pack::EDITION_FONT.file) + "), in which the pages' text is set so that lines and blocks join. No page\n"
      "holds a script; a browser opens DIR/index.html from the folder as it is.\n"
      "A damaged issue: what can be read is written, each entry that cannot is listed without a\n"
      "page, each fault goes to standard error, and the exit code is 1. Nothing is written outside DIR.\n"
      "Exit codes: 0 written whole, 1 damaged or refused, 64 a bad command line.\n"
      "More in docs/making-an-issue.md.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // A word that names no command: CLI11 would only say that a command is required.
    auto commands = app.get_subcommands([](CLI::App*) { return true; });
    if (argc > 1 && argv[1][0] != '-' &&
        std::none_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->check_name(argv[1]); })) {
      std::cerr << "zephy-pack: '" << argv[1] << "' is not a command; the commands are ";
      for (size_t i = 0; i < commands.size(); ++i) std::cerr << (i ? ", " : "") << commands[i]->get_name();
      std::cerr << "\nRun with --help for more information.\n";
      return EXIT_USAGE;
    }
    app.exit(e);
    return EXIT_USAGE;
  }

  manifestOptions.foldTypography = typography == "plain";
  if (*buildCmd) return build(manifest, out, program, manifestOptions, jobs);
  if (*rawCmd) return raw(issueBin, out, program);
  if (*extractCmd) return extract(extracted, folder, force);
  if (*htmlCmd) return html(edited, webFolder, webForce);
  return list(listed);
}

// What the tool printed must have reached its reader: a listing on a full disk is no listing.
int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Buffers of a quarter megabyte and more (a picture's file and pixels, libimagequant's tables)
  // are mapped for themselves and given back to the system when freed. glibc would otherwise
  // raise that bound to the largest buffer freed so far and take later ones from the heap of
  // the thread that asks, which keeps them: with pictures converted on several threads, each
  // thread would hold on to the largest it had, and memory grow with threads and file sizes.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  int status = run(argc, argv);
  if (files::Outcome o = files::finishStandardOutput(); !o.ok()) {
    std::cerr << "zephy-pack: standard output: " << o.reason << '\n';
    return o.status;
  }
  return status;
}

// Feeds arbitrary bytes to loadContentIndex as a whole packed ZEPHY.EXE: a program with the
// issue stamp somewhere in it, saying where the issue begins, and the issue behind it. The
// stamp is read out of the bytes as a host reads it out of a packed program (none: the bare
// program's 0). Whatever the bytes say, the loader must either load nine sane sections,
// each entry as the file holds it, or stop through fatalError with the code the file
// earns, and never touch memory outside what it allocated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "app/shell/fatal_error.h"
#include "content/index/content_index.h"
#include "content/index/issue_offset.h"
#include "platform/dos.h"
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
    pc->m->files.setStandardStreams(nullptr, &err);
    copyIssueStampMarker(marker);
  }
  ~Harness() { pc.reset(); }
  pc::testing::ScratchFolder folder{"zephy-index-fuzz-"};
  std::ostringstream err;
  std::unique_ptr<pc::testing::TestPc> pc;
  uint8_t marker[ISSUE_STAMP_MARKER_SIZE];
};

// What loading the file must end in, walked through as the index's layout says: 0 loaded,
// else the error code.
int expectedOutcome(std::span<const uint8_t> file, uint32_t offset) {
  if (offset > 0x7FFFFFFF) return ERR_INDEX_SEEK;  // no DOS file position
  uint64_t at = offset;
  for (int s = 0; s < SECTION_COUNT; ++s) {
    if (at + 2 > file.size()) return ERR_INDEX_READ;
    auto count = static_cast<int16_t>(file[at] | file[at + 1] << 8);
    at += 2;
    if (count < 0 || count > MAX_SECTION_ARTICLES) return ERR_INDEX_INVALID;
    at += uint64_t{ARTICLE_ENTRY_SIZE} * static_cast<uint64_t>(count);
    if (at > file.size()) return ERR_INDEX_READ;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.folder.path / "ZEPHY.EXE", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::span<const uint8_t> file(data, size);
  uint32_t offset = 0;
  if (auto stamp = findIssueStamp(file, h.marker)) offset = stampedOffset(file, *stamp);
  setIssueOffset(offset);
  const int expected = expectedOutcome(file, offset);

  h.err.str("");
  contentIndex = ContentIndex{};
  int outcome = 0;
  try {
    loadContentIndex();
  } catch (const pc::ProgramExit& e) {
    outcome = e.code;
  }
  fuzzCheck(outcome == expected);

  if (outcome == 0) {
    uint32_t articles = 0;
    uint64_t at = offset;
    for (const SectionTable& s : contentIndex.sections) {
      fuzzCheck(s.count >= 0 && s.count <= MAX_SECTION_ARTICLES);
      fuzzCheck((s.entries == nullptr) == (s.count == 0));
      at += 2;
      // Every entry as the file holds it, byte for byte.
      if (s.count > 0) fuzzCheck(std::memcmp(s.entries, data + at, size_t{ARTICLE_ENTRY_SIZE} * s.count) == 0);
      at += size_t{ARTICLE_ENTRY_SIZE} * s.count;
      articles += static_cast<uint32_t>(s.count);
    }
    fuzzCheck(contentIndex.dataBase == offset + 18 + ARTICLE_ENTRY_SIZE * articles);
    fuzzCheck(contentIndex.dataBase <= size);
    fuzzCheck(h.pc->m->files.openCount() == 0);
    fuzzCheck(h.err.str().empty());
  } else {
    fuzzCheck(h.err.str() == ERROR_MESSAGES[outcome]);
  }

  for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
  contentIndex = ContentIndex{};
  // A failed load leaves the file open, as the program's end would reclaim it; here the
  // next input comes instead, so the handle must not pile up.
  for (int16_t handle = 5; handle < 20; ++handle) dos::closeFile(handle);
  fuzzCheck(h.pc->m->farHeap.blockCount() == 0);
  return 0;
}

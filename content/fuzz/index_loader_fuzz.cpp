// Feeds arbitrary bytes to loadContentIndex as the issue inside ZEPHY.EXE. Whatever the
// bytes say, the loader must either load nine sane sections or stop through fatalError,
// and never touch memory outside what it allocated.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/index/content_index.h"
#include "content/index/issue_offset.h"
#include "platform/dos.h"
#include "platform/tests/test_host.h"

namespace {

struct Harness {
  Harness() {
    char pattern[] = "/tmp/zephy-index-fuzz-XXXXXX";
    directory = ::mkdtemp(pattern);
    pc::MachineConfig config;
    config.directory = directory;
    pc = std::make_unique<pc::testing::TestPc>(config);
    pc->m->files.setStandardStreams(nullptr, &err);
    setIssueOffset(0);
  }
  ~Harness() {
    pc.reset();
    std::filesystem::remove_all(directory);
  }
  std::filesystem::path directory;
  std::ostringstream err;
  std::unique_ptr<pc::testing::TestPc> pc;
};

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.directory / "ZEPHY.EXE", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  h.err.str("");
  contentIndex = ContentIndex{};

  bool loaded = true;
  try {
    loadContentIndex();
  } catch (const pc::ProgramExit&) {
    loaded = false;
  }

  if (loaded) {
    uint32_t articles = 0;
    for (const SectionTable& s : contentIndex.sections) {
      check(s.count >= 0 && s.count <= MAX_SECTION_ARTICLES);
      check((s.entries == nullptr) == (s.count == 0));
      articles += static_cast<uint32_t>(s.count);
    }
    check(contentIndex.dataBase == 18 + ARTICLE_ENTRY_SIZE * articles);
    check(contentIndex.dataBase <= size);
    check(h.pc->m->files.openCount() == 0);
  }

  for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
  contentIndex = ContentIndex{};
  // A failed load leaves the file open, as the program's end would reclaim it; here the
  // next input comes instead, so the handle must not pile up.
  for (int16_t handle = 5; handle < 20; ++handle) dos::closeFile(handle);
  return 0;
}

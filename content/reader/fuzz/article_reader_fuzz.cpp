// Opens every entry of an issue made of the fuzz input through the reader and the picture
// viewer, on the emulated PC, as the browse loop would: a few keys typed into each text
// (Down, End, PgUp, then Esc, or another such set) and Esc for a picture. Whatever the
// entries say, the reader
// must either show the article and come back on Esc with everything it took given back, or
// refuse it with the error its entry earns, and never touch memory outside a buffer.
//
// Input: one byte of options, then the issue as it lies behind the program (the nine
// section blocks of the index, then the data).
//   options & 7         the design (mod 5)
//   options >> 3 & 3    the far heap: 0 or 1 unlimited; 2 too small for most articles;
//                       3 room for a picture but not for the page kept while it is shown
//   options >> 5 & 3    the keys typed into each article (KEYS below)
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/shell/fatal_error.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "content/index/content_index.h"
#include "content/index/issue_offset.h"
#include "content/reader/article_reader.h"
#include "platform/dos.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/fuzz_check.h"
#include "tests/support/test_host.h"
#include "ui/designs/menu_pages.h"
#include "video/keys.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

using pc::testing::fuzzCheck;

constexpr uint32_t PROGRAM_BYTES = 64;  // a stand-in for the program in front of the issue

// What the reader types: into a text, then into a picture. Each ends with the Esc that
// leaves (the help page that F1 opens takes an Esc of its own).
struct Keys {
  std::vector<int16_t> text, picture;
};
const Keys KEYS[4] = {
    {{KEY_DOWN, KEY_END, KEY_PGUP, KEY_ESC}, {KEY_ESC}},
    {{KEY_PGDN, KEY_PGDN, KEY_UP, KEY_HOME, KEY_ESC}, {KEY_ENTER, KEY_ESC}},
    {{KEY_END, KEY_DOWN, KEY_PGDN, KEY_HOME, KEY_UP, KEY_PGUP, KEY_ESC}, {KEY_UP, KEY_ESC}},
    {{KEY_ENTER, KEY_LEFT, KEY_F1, KEY_ESC, KEY_PGDN, KEY_ESC}, {KEY_F1, KEY_ESC}},
};

// The program up to the browse loop: a machine switched on, the index loaded, text mode in
// the magazine's font, the design made current. (The pages of the pickers are left out: only
// the keys that open a picker need them, and the viewer draws them again on its way back.)
struct Run {
  Run(const std::filesystem::path& folder, int16_t design) {
    pc::MachineConfig config;
    config.directory = folder;
    pc = std::make_unique<pc::testing::TestPc>(config);
    pc->m->files.setStandardStreams(nullptr, &errors);
    settings = Settings{};
    settings.interface = design;
    contentIndex = ContentIndex{};
    try {
      loadContentIndex();
    } catch (const pc::ProgramExit&) {
      loaded = false;
      return;
    }
    enterTextMode(FONTS[0]);
    rebuildInterface(design);
  }
  ~Run() {
    // The machine going off takes back what the program held (FarHeap's destructor).
    contentIndex = ContentIndex{};
    pc.reset();
  }
  std::ostringstream errors;
  std::unique_ptr<pc::testing::TestPc> pc;
  bool loaded = true;
};

// What opening `e` must end in, worked out from the file as the reader's rules say:
// 0 shown, else the error code.
int expectedOutcome(const ArticleEntry& e, uint32_t dataBase, uint64_t fileSize) {
  uint32_t size = 0;
  if (e.type == Picture) size = PICTURE_BYTES;
  else if (e.type == PlainText) size = uint32_t{e.lines} * PLAIN_LINE_BYTES;
  else if (e.type == AttrText) size = uint32_t{e.lines} * ATTR_LINE_BYTES;
  if (size == 0 || size > MAX_ARTICLE_BYTES) return ERR_DATA_READ;  // outside the format: refused
  uint32_t at = dataBase + e.offset;                     // an unsigned 32-bit sum, as DOS gets it
  if (at > 0x7FFFFFFF) return ERR_DATA_SEEK;
  if (uint64_t{at} + size > fileSize) return ERR_DATA_READ;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::testing::ScratchFolder folder("zephy-reader-fuzz-");
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const auto design = static_cast<int16_t>((options & 7) % INTERFACE_COUNT);
  const int heap = options >> 3 & 3;
  const Keys& keys = KEYS[options >> 5 & 3];
  {
    std::ofstream out(folder.path / "ZEPHY.EXE", std::ios::binary | std::ios::trunc);
    const std::string program(PROGRAM_BYTES, '\x90');
    out << program;
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const uint64_t fileSize = PROGRAM_BYTES + (size - 1);
  setIssueOffset(PROGRAM_BYTES);

  Run run(folder.path, design);
  if (!run.loaded) return 0;  // the index loader's own fuzzer looks after that
  pc::testing::TestPc& p = *run.pc;

  for (int16_t s = 0; s < SECTION_COUNT; ++s) {
    for (int16_t i = 0; i < contentIndex.sections[s].count; ++i) {
      const ArticleEntry& entry = contentIndex.sections[s].entries[i];
      const int expected = expectedOutcome(entry, contentIndex.dataBase, fileSize);

      const int blocks = p.m->farHeap.blockCount();
      bool limited = false;
      if (heap == 2) {
        p.m->farHeap.setLimit(p.m->farHeap.inUse() + 1000);
        limited = true;
      } else if (heap == 3) {
        p.m->farHeap.setLimit(p.m->farHeap.inUse() + PICTURE_BYTES + 2000);
        limited = true;
      }
      for (int16_t k : entry.type == Picture ? keys.picture : keys.text)
        p.host.typed.push_back({static_cast<uint8_t>(k), 0});
      const int16_t pageBefore = getActivePage();

      int outcome = 0;
      try {
        fuzzCheck(showArticle(&entry));  // Esc: back to the list
      } catch (const pc::ProgramExit& e) {
        outcome = e.code;
      } catch (const pc::MachineHalt&) {
        fuzzCheck(false);  // still waiting for keys after Esc
      }

      if (outcome == 0) {
        fuzzCheck(expected == 0);
        fuzzCheck(p.host.typed.empty());
        fuzzCheck(p.m->farHeap.blockCount() == blocks);
        fuzzCheck(p.m->files.openCount() == 0);
        pc::VgaState vga;
        p.m->vga.snapshot(vga);
        fuzzCheck(!vga.graphicsMode());
        fuzzCheck(getActivePage() == (entry.type == Picture ? pageBefore : PAGE_READER));
        p.m->farHeap.setLimit(-1);
      } else {
        // A refusal: the error the entry earns, or no memory where the heap was made short.
        fuzzCheck(outcome == expected || (limited && outcome == ERR_ARTICLE_ALLOC));
        fuzzCheck(run.errors.str() == ERROR_MESSAGES[outcome]);
        // The program has ended here. Rather than start it again for the next entry (most
        // of the time a fuzz run would take), carry on in the text mode fatalError left:
        // the reader draws its own page and the viewer sets up text mode on its way back.
        // The handle left open goes back; the buffer stays taken until the machine goes.
        run.errors.str("");
        p.host.typed.clear();
        for (int16_t handle = 5; handle < 20; ++handle) dos::closeFile(handle);
        p.m->farHeap.setLimit(-1);
      }
    }
  }
  return 0;
}

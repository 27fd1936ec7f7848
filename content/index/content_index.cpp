// Loading the issue's index: nine blocks of a count and its entries, read straight from
// ZEPHY.EXE into far-heap arrays that live for the whole run.
#include "content/index/content_index.h"

#include <bit>
#include <memory>

#include "app/shell/fatal_error.h"
#include "content/index/issue_offset.h"
#include "platform/dos.h"

// The entries are read from the file with no conversion, which is only right on a
// little-endian machine, as the PC is.
static_assert(std::endian::native == std::endian::little);

ContentIndex contentIndex;

void loadContentIndex() {
  int16_t handle = dos::openFile("ZEPHY.EXE", dos::READ_ONLY);
  if (handle < 0) fatalError(ERR_INDEX_OPEN);

  // An offset beyond 2 GiB cannot be a position in a DOS file; it reaches DOS as a negative
  // position, which the seek refuses, and that is the seek error it should be.
  if (dos::seekFile(handle, static_cast<int32_t>(issueOffset()), dos::FROM_START) == -1)
    fatalError(ERR_INDEX_SEEK);

  for (SectionTable& section : contentIndex.sections) {
    int16_t count = 0;
    if (dos::readFile(handle, &count, sizeof count) != sizeof count) fatalError(ERR_INDEX_READ);
    if (count < 0 || count > MAX_SECTION_ARTICLES) fatalError(ERR_INDEX_INVALID);
    if (count != 0) {
      uint16_t bytes = static_cast<uint16_t>(count * ARTICLE_ENTRY_SIZE);
      auto* entries = static_cast<ArticleEntry*>(pc::farAllocate(bytes));
      if (entries == nullptr) fatalError(ERR_SECTION_ALLOC);
      // Cleared first, so that a record the file does not fill holds no stale heap bytes.
      std::uninitialized_value_construct_n(entries, count);
      section.entries = entries;
      if (dos::readFile(handle, entries, bytes) != bytes) fatalError(ERR_INDEX_READ);
    }
    section.count = count;
  }

  int32_t position = dos::seekFile(handle, 0, dos::FROM_CURRENT);
  // Taking a failed position query as dataBase would send every article read to a wrong
  // place in the file; it is a seek that failed, and is reported as one.
  if (position == -1) fatalError(ERR_INDEX_SEEK);
  contentIndex.dataBase = static_cast<uint32_t>(position);

  if (dos::closeFile(handle) != 0) fatalError(ERR_INDEX_CLOSE);
}

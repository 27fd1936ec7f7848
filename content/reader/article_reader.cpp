/*
 * Shows one article: showArticle works out its stored size, reads it whole from ZEPHY.EXE into a
 * far-heap buffer and hands it to showPicture or readText. readText keeps the number of the top
 * line, moves it on the movement keys and has drawArticleLines and drawScrollBar redraw
 * PAGE_READER from the buffer. The buffer serves one showArticle call, and a failure on the way to
 * showing the article goes to fatalError. Layout and colours come from currentDesign, which the
 * user can change while a text is open.
 */
#include "content/reader/article_reader.h"

#include "app/shell/fatal_error.h"
#include "content/reader/picture_viewer.h"
#include "platform/dos.h"
#include "ui/designs/designs.h"
#include "ui/pickers/shared_keys.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t LEFT_HALF_BLOCK = 221;

// The whole article, read in one piece into `buffer`; every failure ends the program.
void readArticle(const ArticleEntry& entry, void* buffer, uint16_t size) {
  int16_t handle = dos::openFile("ZEPHY.EXE", dos::READ_ONLY);
  if (handle < 0) fatalError(ERR_DATA_OPEN);
  uint32_t at = contentIndex.dataBase + entry.offset;
  // A position beyond 2 GiB reaches DOS as a negative one, which the seek refuses.
  if (dos::seekFile(handle, static_cast<int32_t>(at), dos::FROM_START) == -1) fatalError(ERR_DATA_SEEK);
  // A short read counts as a failure too, so an article cut off by the end of the file is not
  // shown half filled.
  if (dos::readFile(handle, buffer, size) != size) fatalError(ERR_DATA_READ);
  if (dos::closeFile(handle) != 0) fatalError(ERR_DATA_CLOSE);
}

void prepareReaderPage(const InterfaceDesign& d, const ArticleEntry& entry) {
  // The design's screen covers the whole page, so it has to go down before the fields written over
  // it.
  copyToPage(PAGE_READER, 0, 0, PAGE_COLUMNS, PAGE_ROWS, d.readerScreen);
  // The fields stop at 40 characters, NUL or not.
  writeField(PAGE_READER, d.titleX, d.titleY, d.titleAttr, ENTRY_TEXT_SIZE, entry.title);
  writeField(PAGE_READER, d.authorX, d.authorY, d.authorAttr, ENTRY_TEXT_SIZE, entry.author);
}

// Scrolls a text article until Esc (true) or F2 (false).
bool readText(const ArticleEntry& entry, const uint8_t* buffer) {
  const InterfaceDesign& d = *currentDesign;
  // showArticle has refused longer texts by now, so the count fits: 820 plain lines would already
  // be 65,600 bytes.
  int16_t lines = static_cast<int16_t>(entry.lines);
  int16_t rows = d.textRows;
  int16_t firstLine = 0;
  drawArticleLines(0, buffer, rows < lines ? rows : lines, entry.type);
  drawScrollBar(lines, 0);
  setActivePage(PAGE_READER);
  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) return true;
    SharedKey shared = handleSharedKey(key);
    // d still refers to the design from before the choice, so the loop must not go on with it.
    if (shared == SharedKey::INTERFACE_CHOSEN) return false;
    // A text that fits the window must not get further: with 3 lines in 14 rows, End would set
    // firstLine to -11.
    if (shared != SharedKey::NOT_SHARED || lines <= rows) continue;
    int16_t bottom = static_cast<int16_t>(lines - rows);
    int16_t before = firstLine;
    switch (key) {
      case KEY_HOME: firstLine = 0; break;
      case KEY_UP: if (firstLine != 0) --firstLine; break;
      case KEY_PGUP: firstLine = static_cast<int16_t>(firstLine - rows < 0 ? 0 : firstLine - rows); break;
      case KEY_END: firstLine = bottom; break;
      case KEY_DOWN: if (firstLine != bottom) ++firstLine; break;
      case KEY_PGDN: firstLine = static_cast<int16_t>(firstLine + rows > bottom ? bottom : firstLine + rows); break;
      default: break;
    }
    if (firstLine == before) continue;  // at the top or the bottom already: nothing is drawn
    drawArticleLines(firstLine, buffer, rows, entry.type);
    drawScrollBar(lines, firstLine);
  }
}

}  // namespace

uint16_t storedSize(const ArticleEntry& entry) {
  switch (entry.type) {
    case Picture:
      return PICTURE_BYTES;
    case PlainText:
    case AttrText: {
      // Multiplied in 32 bits, so that too large a text is seen as such: 820 x 80 is 65,600, which
      // 16 bits would cut to 64.
      uint32_t size = uint32_t{entry.lines} * (entry.type == AttrText ? ATTR_LINE_BYTES : PLAIN_LINE_BYTES);
      return size == 0 || size > MAX_ARTICLE_BYTES ? 0 : static_cast<uint16_t>(size);
    }
    default:
      return 0;
  }
}

bool showArticle(const ArticleEntry* entry) {
  if (entry == nullptr) return false;
  const InterfaceDesign& d = *currentDesign;
  if (entry->type != Picture) prepareReaderPage(d, *entry);
  // Outside what an issue may hold: refused as an article that does not read.
  uint16_t size = storedSize(*entry);
  if (size == 0) fatalError(ERR_DATA_READ);

  auto* buffer = static_cast<uint8_t*>(pc::farAllocate(size));
  if (buffer == nullptr) fatalError(ERR_ARTICLE_ALLOC);
  readArticle(*entry, buffer, size);

  // Stays true for a picture, since showPicture returns only on Esc.
  bool backToList = true;
  if (entry->type == Picture) {
    showPicture(buffer);
  } else {
    backToList = readText(*entry, buffer);
  }
  pc::farRelease(buffer);
  return backToList;
}

void drawArticleLines(int16_t firstLine, const uint8_t* buffer, int16_t count, uint8_t type) {
  const InterfaceDesign& d = *currentDesign;
  uint16_t stride = type == PlainText ? PLAIN_LINE_BYTES : ATTR_LINE_BYTES;
  const uint8_t* line = buffer + static_cast<uint32_t>(firstLine) * stride;
  waitRetrace();
  for (int16_t row = 0; row < count; ++row, line += stride) {
    int16_t y = static_cast<int16_t>(d.textTop + row);
    if (type == PlainText) {
      writeField(PAGE_READER, 0, y, d.textAttr, PAGE_COLUMNS, reinterpret_cast<const char*>(line));
    } else {
      copyCells(PAGE_READER, 0, y, PAGE_COLUMNS, line);
    }
  }
}

void drawScrollBar(int16_t lines, int16_t firstLine) {
  const InterfaceDesign& d = *currentDesign;
  char cells[SCROLL_BAR_WIDTH + 1] = {};
  int16_t end = static_cast<int16_t>(firstLine + d.textRows);
  // This also keeps zero lines away from the division below.
  if (lines <= 0 || d.textRows >= lines) {
    for (char& c : cells) c = static_cast<char>(FULL_BLOCK);
  } else {
    // With 18 rows at the top of 100 lines, 18 x 16 = 288 gives 2 whole cells and 88 left over. 88
    // is more than half of 100, so the third cell gets the half block.
    int16_t q = static_cast<int16_t>(end * 16 / lines);
    int16_t r = static_cast<int16_t>(end * 16 % lines);
    for (int16_t i = 0; i < SCROLL_BAR_WIDTH; ++i) {
      char c = ' ';
      if (q >= 16 || i < q) c = static_cast<char>(FULL_BLOCK);
      if (q < 16 && i == q && r > lines / 2) c = static_cast<char>(LEFT_HALF_BLOCK);
      cells[i] = c;
    }
  }
  cells[SCROLL_BAR_WIDTH] = '\0';
  writeField(PAGE_READER, d.scrollBarX, d.scrollBarY, d.scrollBarAttr, SCROLL_BAR_WIDTH, cells);
}

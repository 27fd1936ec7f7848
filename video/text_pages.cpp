/*
 * Moves blocks of character and attribute cells between ordinary memory and the text pages.
 * Positions become byte offsets in cellOffset, and strings are turned into cells by composeField
 * before they are copied. Widths and counts are in cells, and a size of zero or less does nothing.
 * Coordinates are not clipped to the page, so callers must keep them in range.
 */
#include "video/text_pages.h"

#include <cstring>

#include "platform/dos.h"
#include "platform/pc.h"

namespace {

// Page 3, column 30, row 9 gives 12288 + 1440 + 60 = 13788. A column past 79 lands in the next
// row.
uint16_t cellOffset(int16_t page, int16_t x, int16_t y) {
  return static_cast<uint16_t>(page * PAGE_BYTES + y * PAGE_COLUMNS * 2 + x * 2);
}

// Fills `width` cells from the string up to its NUL, then blanks in the same attribute.
void composeField(video::Cell* cells, int16_t attribute, int16_t width, const char* string) {
  // A null string counts as empty and gives a field of blanks.
  bool ended = string == nullptr;
  for (int16_t i = 0; i < width; ++i) {
    // Once the end is seen the string is not read again, and at most `width` characters are read,
    // so a full field needs no NUL.
    char c = ended ? '\0' : string[i];
    if (c == '\0') ended = true;
    cells[i] = video::Cell{ended ? uint8_t{' '} : static_cast<uint8_t>(c), static_cast<uint8_t>(attribute)};
  }
}

}  // namespace

// Writes zero for both character and attribute, and leaves the last 96 bytes of the page alone.
void clearPage(int16_t page) {
  static const uint8_t zeros[SCREEN_BYTES] = {};
  pc::copyToMemory(TEXT_SEGMENT, cellOffset(page, 0, 0), zeros, SCREEN_BYTES);
}

// Packs the rows without gaps, so the destination needs width * height * 2 bytes.
void copyFromPage(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height, void* destination) {
  // Also keeps a negative width from becoming a huge size_t below.
  if (width <= 0 || height <= 0) return;
  auto* out = static_cast<uint8_t*>(destination);
  for (int16_t row = 0; row < height; ++row)
    pc::copyFromMemory(out + row * width * 2, TEXT_SEGMENT, cellOffset(page, x, static_cast<int16_t>(y + row)),
                       static_cast<size_t>(width) * 2);
}

void copyToPage(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height, const void* source) {
  copyToPageStrided(page, x, y, width, height, source, width);
}

// Copies a window out of an image `sourceWidth` cells wide, with `source` at the window's top left
// cell. For width 2 and sourceWidth 4, each row copies 4 bytes and the next starts 8 bytes further
// on.
void copyToPageStrided(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height,
                       const void* source, int16_t sourceWidth) {
  if (width <= 0 || height <= 0) return;
  const auto* in = static_cast<const uint8_t*>(source);
  for (int16_t row = 0; row < height; ++row)
    pc::copyToMemory(TEXT_SEGMENT, cellOffset(page, x, static_cast<int16_t>(y + row)),
                     in + static_cast<ptrdiff_t>(row) * sourceWidth * 2, static_cast<size_t>(width) * 2);
}

void writeField(int16_t page, int16_t x, int16_t y, int16_t attribute, int16_t width, const char* string) {
  if (width <= 0) return;
  video::Cell cells[PAGE_COLUMNS * PAGE_ROWS];
  // The cap of 2000 cells matches the array above. Up to that size a field may run on into the
  // following rows.
  if (width > PAGE_COLUMNS * PAGE_ROWS) width = PAGE_COLUMNS * PAGE_ROWS;
  composeField(cells, attribute, width, string);
  pc::copyToMemory(TEXT_SEGMENT, cellOffset(page, x, y), cells, static_cast<size_t>(width) * 2);
}

// Composes straight into a caller's buffer laid out in rows of bufferWidth cells. There is no cap
// here, so the buffer must have room for the whole field.
void writeFieldToBuffer(void* buffer, int16_t bufferWidth, int16_t x, int16_t y, int16_t attribute,
                        int16_t width, const char* string) {
  if (width <= 0) return;
  composeField(static_cast<video::Cell*>(buffer) + y * bufferWidth + x, attribute, width, string);
}

// Copies ready-made cells as one run, which goes on into the next row past column 79.
void copyCells(int16_t page, int16_t x, int16_t y, int16_t count, const void* source) {
  if (count <= 0) return;
  pc::copyToMemory(TEXT_SEGMENT, cellOffset(page, x, y), source, static_cast<size_t>(count) * 2);
}

void setCellAttributes(int16_t page, int16_t x, int16_t y, int16_t attribute, int16_t count) {
  if (count <= 0) return;
  video::Cell cells[PAGE_COLUMNS * PAGE_ROWS];
  if (count > PAGE_COLUMNS * PAGE_ROWS) count = PAGE_COLUMNS * PAGE_ROWS;
  uint16_t at = cellOffset(page, x, y);
  // Reads the cells first, so that writing them back changes the colours and keeps the characters.
  pc::copyFromMemory(cells, TEXT_SEGMENT, at, static_cast<size_t>(count) * 2);
  for (int16_t i = 0; i < count; ++i) cells[i].attribute = static_cast<uint8_t>(attribute);
  pc::copyToMemory(TEXT_SEGMENT, at, cells, static_cast<size_t>(count) * 2);
}

// Goes through ordinary memory in two moves. The buffer is released before returning, and a failed
// allocation falls through to the slower path.
void copyPage(int16_t sourcePage, int16_t destinationPage) {
  void* buffer = pc::farAllocate(SCREEN_BYTES);
  if (buffer != nullptr) {
    copyFromPage(sourcePage, 0, 0, PAGE_COLUMNS, PAGE_ROWS, buffer);
    copyToPage(destinationPage, 0, 0, PAGE_COLUMNS, PAGE_ROWS, buffer);
    pc::farRelease(buffer);
    return;
  }
  // No far memory: move the page a row at a time through the stack instead.
  video::Cell row[PAGE_COLUMNS];
  for (int16_t y = 0; y < PAGE_ROWS; ++y) {
    copyFromPage(sourcePage, 0, y, PAGE_COLUMNS, 1, row);
    copyToPage(destinationPage, 0, y, PAGE_COLUMNS, 1, row);
  }
}

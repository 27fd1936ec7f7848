// The seven colour text pages in video memory at B800 and the block operations on them.
#pragma once
#include <cstdint>

enum TextPage : int16_t {
  PAGE_SPLASH = 0,
  PAGE_FONTS = 1,
  PAGE_MENU = 2,
  PAGE_WORK = 3,
  PAGE_HELP = 4,
  PAGE_READER = 5,
  PAGE_SONGS = 6,
};

constexpr int16_t PAGE_COLUMNS = 80;
constexpr int16_t PAGE_ROWS = 25;
constexpr uint16_t PAGE_BYTES = 4096;    // distance between pages
constexpr uint16_t SCREEN_BYTES = 4000;  // the shown part of a page
constexpr uint16_t TEXT_SEGMENT = 0xB800;

namespace video {

// A character byte followed by its attribute, as in video memory.
struct Cell {
  uint8_t character;
  uint8_t attribute;
};
static_assert(sizeof(Cell) == 2);

}  // namespace video

void clearPage(int16_t page);
void copyFromPage(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height, void* destination);
void copyToPage(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height, const void* source);
void copyToPageStrided(int16_t page, int16_t x, int16_t y, int16_t width, int16_t height,
                       const void* source, int16_t sourceWidth);
void writeField(int16_t page, int16_t x, int16_t y, int16_t attribute, int16_t width, const char* string);
void writeFieldToBuffer(void* buffer, int16_t bufferWidth, int16_t x, int16_t y, int16_t attribute,
                        int16_t width, const char* string);
void copyCells(int16_t page, int16_t x, int16_t y, int16_t count, const void* source);
void setCellAttributes(int16_t page, int16_t x, int16_t y, int16_t attribute, int16_t count);
void copyPage(int16_t sourcePage, int16_t destinationPage);

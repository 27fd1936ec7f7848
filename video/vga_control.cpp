/*
 * Drives the VGA through BIOS video services, through its ports, and by writing to graphics
 * memory. Mode, page and cursor go through int 10h, while colours, the split line and font loading
 * use the ports. The fades share dacBuffer, which holds the colours they have reached. waitRetrace
 * paces the fades and comes before the font load and the change to text mode.
 */
#include "video/vga_control.h"

#include <cstring>

#include "platform/pc.h"
#include "video/keyboard.h"
#include "video/text_pages.h"

// fadeOut starts from these values, so they must match the colours on screen. writeDac does not
// update them when given another palette.
uint8_t dacBuffer[768];

// Sixteen colours of red, green and blue, each from 0 to 63.
const uint8_t TEXT_PALETTE[48] = {
    0,  0,  0,  0,  0,  47, 0,  47, 0,  0,  47, 47, 47, 0,  0,  47, 0,  47, 47, 47, 0,  47, 47, 47,
    31, 31, 31, 0,  0,  63, 0,  63, 0,  0,  63, 63, 63, 0,  0,  63, 0,  63, 63, 63, 0,  63, 63, 63,
};

// Maps attribute colour n straight to DAC colour n, so the 16 entries of TEXT_PALETTE suffice. The
// 17th byte is the border.
const uint8_t PALETTE_REGISTERS[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

const uint16_t SPLIT_SLIDE[SPLIT_STEPS] = {
    400, 390, 379, 369, 358, 348, 337, 327, 317, 307, 296, 286, 276, 266, 257, 247, 237, 228, 218, 209,
    200, 191, 182, 173, 165, 156, 148, 140, 132, 125, 117, 110, 103, 96,  89,  83,  76,  70,  65,  59,
    54,  48,  44,  39,  35,  30,  27,  23,  20,  16,  14,  11,  9,   7,   5,   3,   2,   1,   1,   0,
};

namespace {

constexpr uint16_t INPUT_STATUS = 0x3DA;
constexpr uint16_t CRTC_INDEX = 0x3D4, CRTC_DATA = 0x3D5;
constexpr uint16_t SEQ_INDEX = 0x3C4, SEQ_DATA = 0x3C5;
constexpr uint16_t GC_INDEX = 0x3CE, GC_DATA = 0x3CF;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8, DAC_DATA = 0x3C9;

// A BIOS video service (int 10h).
void videoService(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, const void* pointer = nullptr) {
  pc::Regs r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.pointer = pointer;
  pc::int86(0x10, r);
}

// The index port selects the register that the next data write reaches, so the order is fixed.
void sequencer(uint8_t index, uint8_t value) {
  pc::outp(SEQ_INDEX, index);
  pc::outp(SEQ_DATA, value);
}

void graphics(uint8_t index, uint8_t value) {
  pc::outp(GC_INDEX, index);
  pc::outp(GC_DATA, value);
}

// Writing just after the retrace begins hides the colour change. Taking one waiting key per step
// keeps keys pressed during a fade from reaching the next screen, up to one per frame.
void fadeStepDone() {
  waitRetrace();
  writeDac(dacBuffer, 256);
  if (keyPending()) readKey();
}

}  // namespace

void waitRetrace() {
  // Bit 3 is set during vertical retrace. A retrace already under way is waited out first, so two
  // calls in a row take two frames.
  while (pc::inp(INPUT_STATUS) & 0x08) {
  }
  while (!(pc::inp(INPUT_STATUS) & 0x08)) {
  }
}

void setVideoMode(int16_t mode) { videoService(static_cast<uint16_t>(mode & 0xFF)); }

int16_t getActivePage() {
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int86(0x10, r);
  return r.bh();
}

void setActivePage(int16_t page) { videoService(static_cast<uint16_t>(0x0500 | (page & 0xFF))); }

void setCursorPosition(int16_t page, int16_t column, int16_t row) {
  videoService(0x0200, static_cast<uint16_t>((page & 0xFF) << 8), 0,
        static_cast<uint16_t>((row & 0xFF) << 8 | (column & 0xFF)));
}

// A start line of 32 sets the bit that hides the cursor.
void setCursorShape(int16_t startLine, int16_t endLine) {
  videoService(0x0100, 0, static_cast<uint16_t>((startLine & 0xFF) << 8 | (endLine & 0xFF)));
}

void setPaletteRegisters(const uint8_t* table) { videoService(0x1002, 0, 0, 0, table); }

// `count` is in colours, not bytes. The index is set once, as the DAC moves on by itself after
// each three components.
void writeDac(const uint8_t* palette, int16_t count) {
  pc::outp(DAC_WRITE_INDEX, 0);
  for (int i = 0; i < count * 3; ++i) pc::outp(DAC_DATA, palette[i]);
}

void setSplitLine(uint16_t line) {
  pc::outp(CRTC_INDEX, 0x18);
  pc::outp(CRTC_DATA, line & 0xFF);
  pc::outp(CRTC_INDEX, 0x07);
  uint8_t overflow = pc::inp(CRTC_DATA);
  pc::outp(CRTC_DATA, static_cast<uint8_t>((overflow & ~0x10) | ((line >> 4) & 0x10)));
  pc::outp(CRTC_INDEX, 0x09);
  uint8_t maxScan = pc::inp(CRTC_DATA);
  pc::outp(CRTC_DATA, static_cast<uint8_t>((maxScan & ~0x40) | ((line >> 3) & 0x40)));
}

void loadFont(const uint8_t* font) {
  waitRetrace();
  // An interrupt handler must not touch the sequencer while it is held in reset.
  pc::disable();
  sequencer(0, 0x01);
  // Sends writes to plane 2 alone, where the font lives, and the next step turns off odd/even
  // addressing so that the bytes go in one after another.
  sequencer(2, 0x04);
  sequencer(4, 0x07);
  sequencer(0, 0x03);
  pc::enable();
  graphics(4, 0x02);
  graphics(5, 0x00);
  graphics(6, 0x00);

  // Each glyph's 16 lines, then the 16 unused lines of its 32-byte slot, as one move.
  static uint8_t slots[256 * 32];
  for (int g = 0; g < 256; ++g) {
    std::memcpy(&slots[g * 32], &font[g * 16], 16);
    std::memset(&slots[g * 32 + 16], 0, 16);
  }
  pc::copyToMemory(GRAPHICS_SEGMENT, 0, slots, sizeof slots);

  // Puts back writes to planes 0 and 1, odd/even addressing and the window at B800. Without this,
  // text written afterwards would not reach the pages properly.
  pc::disable();
  sequencer(0, 0x01);
  sequencer(2, 0x03);
  sequencer(4, 0x03);
  sequencer(0, 0x03);
  pc::enable();
  graphics(4, 0x00);
  graphics(5, 0x10);
  graphics(6, 0x0E);
}

// The mode set brings its own cursor, font and colours, so it must come before the steps that
// replace them.
void enterTextMode(const uint8_t* font) {
  waitRetrace();
  setVideoMode(3);
  setCursorShape(32, 0);
  loadFont(font);
  setPaletteRegisters(PALETTE_REGISTERS);
  writeDac(TEXT_PALETTE, 16);
}

// Starts from black and raises each component by one per step until it meets its target: 47 is
// reached after 47 steps and held for the other 16. Targets must not exceed 63.
void fadeIn(const uint8_t* target) {
  std::memset(dacBuffer, 0, sizeof dacBuffer);
  for (int step = 0; step < 63; ++step) {
    for (int i = 0; i < 768; ++i)
      if (dacBuffer[i] < target[i]) ++dacBuffer[i];
    fadeStepDone();
  }
}

// Components that reach 0 stay there, so the fade lasts 63 frames however dark it starts.
void fadeOut() {
  for (int step = 0; step < 63; ++step) {
    for (int i = 0; i < 768; ++i)
      if (dacBuffer[i] > 0) --dacBuffer[i];
    fadeStepDone();
  }
}

void blitPicture(const uint8_t* pixels) { pc::copyToMemory(GRAPHICS_SEGMENT, 0, pixels, PICTURE_PIXELS); }

// Rows are 320 bytes, so the last pixel is at 63999, which still fits the 16-bit offset.
int16_t getPixel(int16_t x, int16_t y) {
  return pc::peekb(GRAPHICS_SEGMENT, static_cast<uint16_t>(y * 320 + x));
}

// Keeps the low byte of the colour: 1234h is stored as 34h.
void putPixel(int16_t x, int16_t y, int16_t colour) {
  pc::pokeb(GRAPHICS_SEGMENT, static_cast<uint16_t>(y * 320 + x), static_cast<uint8_t>(colour));
}

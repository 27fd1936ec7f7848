// The BIOS: power-on set-up, the video services of int 10h, the keyboard services of
// int 16h and the timer tick handler that INT 8 points at until a program replaces it.
#include <algorithm>
#include <cstring>

#include "platform/bios.h"

#include "platform/machine.h"

#include "platform/rom/adapter_font.h"

namespace pc {

namespace {

struct ModeTable {
  uint8_t misc;
  uint8_t seq[5];
  uint8_t crtc[0x19];
  uint8_t gc[9];
  uint8_t attr[0x15];
};

// The register values a VGA BIOS programs for the two modes the magazine uses.
constexpr ModeTable MODE_3 = {
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

constexpr ModeTable MODE_13H = {
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
     0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
};

void setRgb(std::array<uint8_t, 768>& dac, int i, int r, int g, int b) {
  dac[i * 3] = static_cast<uint8_t>(r);
  dac[i * 3 + 1] = static_cast<uint8_t>(g);
  dac[i * 3 + 2] = static_cast<uint8_t>(b);
}

// The 64 colours of the EGA, which the text mode's palette registers pick from:
// bits 0-2 add two thirds of blue, green, red; bits 3-5 add one third.
void egaColours(std::array<uint8_t, 768>& dac) {
  for (int i = 0; i < 64; ++i)
    setRgb(dac, i, ((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21, ((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21,
           (i & 1) * 42 + ((i >> 3) & 1) * 21);
}

// Mode 13h's default: the 16 text colours, a grey ramp, nine hue wheels of 24 colours
// (three brightnesses, three saturations), then black.
void defaultGraphicsColours(std::array<uint8_t, 768>& dac) {
  static constexpr uint8_t text[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                       0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  std::array<uint8_t, 768> ega{};
  egaColours(ega);
  for (int i = 0; i < 16; ++i) setRgb(dac, i, ega[text[i] * 3], ega[text[i] * 3 + 1], ega[text[i] * 3 + 2]);
  static constexpr uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) setRgb(dac, 16 + i, grey[i], grey[i], grey[i]);
  static constexpr int wheels[9][2] = {{63, 0},  {63, 31}, {63, 45}, {28, 0}, {28, 14},
                                       {28, 20}, {16, 0},  {16, 8},  {16, 11}};
  int at = 32;
  for (const auto& w : wheels) {
    int hi = w[0], lo = w[1];
    int s[5];
    for (int k = 0; k < 5; ++k) s[k] = lo + ((hi - lo) * k + 2) / 4;
    for (int k = 0; k < 4; ++k) setRgb(dac, at++, s[k], lo, hi);      // blue to magenta
    for (int k = 4; k > 0; --k) setRgb(dac, at++, hi, lo, s[k]);      // magenta to red
    for (int k = 0; k < 4; ++k) setRgb(dac, at++, hi, s[k], lo);      // red to yellow
    for (int k = 4; k > 0; --k) setRgb(dac, at++, s[k], hi, lo);      // yellow to green
    for (int k = 0; k < 4; ++k) setRgb(dac, at++, lo, hi, s[k]);      // green to cyan
    for (int k = 4; k > 0; --k) setRgb(dac, at++, lo, s[k], hi);      // cyan to blue
  }
}

void program(VgaState& s, const ModeTable& t) {
  s.misc = t.misc;
  std::copy(std::begin(t.seq), std::end(t.seq), s.seq.begin());
  std::copy(std::begin(t.crtc), std::end(t.crtc), s.crtc.begin());
  std::copy(std::begin(t.gc), std::end(t.gc), s.gc.begin());
  std::copy(std::begin(t.attr), std::end(t.attr), s.attr.begin());
  s.dacMask = 0xFF;
}

uint16_t crtcPageStart(Machine& m) { return static_cast<uint16_t>(m.bda.peekw(bda::VIDEO_PAGE_START) / 2); }

void updateHardwareCursor(Machine& m) {
  uint8_t page = m.bda.peekb(bda::ACTIVE_PAGE) & 7;
  uint16_t pos = m.bda.peekw(static_cast<uint16_t>(bda::CURSOR_POSITIONS + page * 2));
  uint16_t columns = m.bda.peekw(bda::VIDEO_COLUMNS);
  uint16_t address = static_cast<uint16_t>(crtcPageStart(m) + (pos >> 8) * columns + (pos & 0xFF));
  m.vga.update(
      [&](VgaState& s) {
        s.crtc[0x0E] = address >> 8;
        s.crtc[0x0F] = address & 0xFF;
      },
      VgaReach::REGISTERS);
}

void setMode(Machine& m, uint8_t request) {
  uint8_t mode = request & 0x7F;
  bool clear = !(request & 0x80);
  if (mode != 0x03 && mode != 0x13) mode = 0x03;  // the adapter here offers these two
  bool text = mode == 0x03;
  m.vga.update([&](VgaState& s) {
    program(s, text ? MODE_3 : MODE_13H);
    s.dac.fill(0);
    if (text) {
      egaColours(s.dac);
    } else {
      defaultGraphicsColours(s.dac);
    }
    if (clear) {
      for (auto& plane : s.planes) plane.fill(0);
      if (text) {
        // The text window B800..BFFF filled with blanks in light grey on black.
        for (uint32_t i = 0; i < 0x8000; i += 2) {
          s.planes[0][i] = 0x20;
          s.planes[1][i] = 0x07;
        }
      }
    }
    if (text) {
      for (int g = 0; g < 256; ++g)
        std::memcpy(&s.planes[2][g * 32], &rom::ADAPTER_FONT_8X16[g * 16], 16);
    }
  });
  m.bda.pokeb(bda::VIDEO_MODE, mode);
  m.bda.pokew(bda::VIDEO_COLUMNS, text ? 80 : 40);
  m.bda.pokew(bda::VIDEO_PAGE_SIZE, text ? 0x1000 : 0xFA00);
  m.bda.pokew(bda::VIDEO_PAGE_START, 0);
  for (int p = 0; p < 8; ++p) m.bda.pokew(static_cast<uint16_t>(bda::CURSOR_POSITIONS + p * 2), 0);
  m.bda.pokew(bda::CURSOR_SHAPE, text ? 0x0D0E : 0);
  m.bda.pokeb(bda::ACTIVE_PAGE, 0);
  m.bda.pokew(bda::CRTC_PORT, 0x3D4);
  m.bda.pokeb(bda::VIDEO_ROWS, 24);
  m.bda.pokew(bda::CHARACTER_HEIGHT, text ? 16 : 8);
}

}  // namespace

void biosVideoService(Machine& m, Regs& r) {
  switch (r.ah()) {
    case 0x00:
      setMode(m, r.al());
      break;
    case 0x01:  // cursor shape: CH start line (bit 5 hides it), CL end line
      m.bda.pokew(bda::CURSOR_SHAPE, r.cx);
      m.vga.update(
          [&](VgaState& s) {
            s.crtc[0x0A] = r.ch() & 0x3F;
            s.crtc[0x0B] = r.cl() & 0x1F;
          },
          VgaReach::REGISTERS);
      break;
    case 0x02: {  // cursor position: BH page, DH row, DL column
      uint8_t page = r.bh() & 7;
      m.bda.pokew(static_cast<uint16_t>(bda::CURSOR_POSITIONS + page * 2), r.dx);
      if (page == m.bda.peekb(bda::ACTIVE_PAGE)) updateHardwareCursor(m);
      break;
    }
    case 0x03: {
      uint8_t page = r.bh() & 7;
      r.dx = m.bda.peekw(static_cast<uint16_t>(bda::CURSOR_POSITIONS + page * 2));
      r.cx = m.bda.peekw(bda::CURSOR_SHAPE);
      break;
    }
    case 0x05: {  // active page
      if (m.bda.peekb(bda::VIDEO_MODE) != 0x03) break;
      uint8_t page = r.al() & 7;
      uint16_t start = static_cast<uint16_t>(page * m.bda.peekw(bda::VIDEO_PAGE_SIZE));
      m.bda.pokeb(bda::ACTIVE_PAGE, page);
      m.bda.pokew(bda::VIDEO_PAGE_START, start);
      m.vga.update(
          [&](VgaState& s) {
            s.crtc[0x0C] = static_cast<uint8_t>((start / 2) >> 8);
            s.crtc[0x0D] = static_cast<uint8_t>((start / 2) & 0xFF);
          },
          VgaReach::REGISTERS);
      updateHardwareCursor(m);
      break;
    }
    case 0x0F:
      r.ax = static_cast<uint16_t>(m.bda.peekb(bda::VIDEO_COLUMNS) << 8 | m.bda.peekb(bda::VIDEO_MODE));
      r.bx = static_cast<uint16_t>((r.bx & 0x00FF) | m.bda.peekb(bda::ACTIVE_PAGE) << 8);
      break;
    case 0x10:
      if (r.al() == 0x00) {  // one palette register: BL register, BH value
        m.vga.update([&](VgaState& s) { if (r.bl() < 0x10) s.attr[r.bl()] = r.bh() & 0x3F; }, VgaReach::REGISTERS);
      } else if (r.al() == 0x02 && r.pointer != nullptr) {  // all 16 and the overscan
        const auto* table = static_cast<const uint8_t*>(r.pointer);
        m.vga.update(
            [&](VgaState& s) {
              for (int i = 0; i < 16; ++i) s.attr[i] = table[i] & 0x3F;
              s.attr[0x11] = table[16];
            },
            VgaReach::REGISTERS);
      } else if (r.al() == 0x10) {  // one DAC colour: BX index, DH red, CH green, CL blue
        m.vga.update(
            [&](VgaState& s) {
              int i = r.bx & 0xFF;
              s.dac[i * 3] = r.dh() & 0x3F;
              s.dac[i * 3 + 1] = r.ch() & 0x3F;
              s.dac[i * 3 + 2] = r.cl() & 0x3F;
            },
            VgaReach::COLOURS);
      }
      break;
    default:
      break;
  }
}

void biosKeyboardService(Machine& m, Regs& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      for (;;) {
        if (auto key = m.keyboard.take()) {
          r.ax = key->word();
          m.host().keyTaken();
          return;
        }
        m.host().waitForKey();
      }
    case 0x01:
    case 0x11: {
      auto key = m.keyboard.peek();
      r.zeroFlag = !key;
      if (key) r.ax = key->word();
      m.host().keyboardChecked(!key);
      if (key) {
        m.noteKeyFound();
      } else {
        m.noteEmptyKeyboardCheck();
      }
      return;
    }
    case 0x02:
      r.ax = (r.ax & 0xFF00);  // no shift key held
      return;
    default:
      return;
  }
}

namespace {

// INT 8 as the BIOS installs it: count the tick (18.2 a second at the standard rate),
// roll over at midnight, call the user hook INT 1Ch, acknowledge the interrupt.
void biosTimerTick() {
  Machine& m = machine();
  uint32_t ticks = static_cast<uint32_t>(m.bda.peekw(bda::TIMER_TICKS)) |
                   static_cast<uint32_t>(m.bda.peekw(bda::TIMER_TICKS + 2)) << 16;
  if (++ticks >= 0x1800B0) {
    ticks = 0;
    m.bda.pokeb(bda::TIMER_MIDNIGHT, 1);
  }
  m.bda.pokew(bda::TIMER_TICKS, ticks & 0xFFFF);
  m.bda.pokew(bda::TIMER_TICKS + 2, static_cast<uint16_t>(ticks >> 16));
  m.interrupts.vector(0x1C)();
  m.outp(0x20, 0x20);
}

}  // namespace

void powerOn(Machine& m) {
  for (int n = 0; n < 4; ++n)
    m.bda.pokew(static_cast<uint16_t>(bda::PRINTER_PORTS + n * 2), m.printers.base(n));
  m.keyboard.clear();
  m.interrupts.setVector(0x08, &biosTimerTick);
  setMode(m, 0x03);
}

}  // namespace pc

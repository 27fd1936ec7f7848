// What a VGA monitor shows for the adapter's state: text modes with 8- or 9-dot cells,
// the split screen, blinking and the cursor; the 256-colour mode at 320x200.
// Both hosts draw with this, so they show the same frames.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"

namespace host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row after row
};

// The blink phases follow the frame number: the cursor turns every CURSOR_BLINK_FRAMES,
// blinking characters every TEXT_BLINK_FRAMES; both turn only on multiples of
// BLINK_TURN_FRAMES, between which a still picture needs no drawing.
constexpr int64_t CURSOR_BLINK_FRAMES = 8;
constexpr int64_t TEXT_BLINK_FRAMES = 16;
constexpr int64_t BLINK_TURN_FRAMES = CURSOR_BLINK_FRAMES;
static_assert(TEXT_BLINK_FRAMES % BLINK_TURN_FRAMES == 0);

// `frameNumber` sets the blink phases.
void renderFrame(const pc::VgaState& vga, int64_t frameNumber, Frame& out);

// A text-mode frame before it becomes pixels: for each scan line, each cell's lit dots and
// its two colours. Blinking, the cursor, the ninth column and the split screen are already
// applied, so drawing it dot for dot gives exactly renderFrame's picture; the window scales
// it straight to its own size instead, without the 720x400 picture in between.
struct TextScan {
  int columns = 0;  // cells across
  int lines = 0;    // scan lines
  int dots = 9;     // 8 or 9 dots a cell
  std::array<uint32_t, 16> colours{};  // the text colours through the palette and the DAC
  // lines x columns, row after row, and a spare 0 at the end (so that each cell can be
  // read together with the next). Bit 8 is the cell's leftmost dot, bit 0 its ninth.
  std::vector<uint16_t> lit;
  // lines x columns: the foreground colour in the low four bits, the background in the high.
  std::vector<uint8_t> pair;

  int width() const { return columns * dots; }
};

// Only for text modes (`!vga.graphicsMode()`).
void scanText(const pc::VgaState& vga, int64_t frameNumber, TextScan& out);
void drawText(const TextScan& scan, Frame& out);  // dot for dot: renderFrame's picture

// A part of a line of the picture (a scan line of text, a row of pixels) that changed:
// its pixels from `begin` up to `end`.
struct Run {
  int line, begin, end;
};

// What differs in a picture from the one before it: all of it (a new size, the first), or
// the pixels in `runs`, line by line and left to right, none overlapping.
struct PictureChanges {
  bool all = true;
  std::vector<Run> runs;
};

// The monitor's picture kept from frame to frame, for a host that draws only what changed:
// it keeps its own copy of the adapter's state, updated with only what was written since
// (Vga::refresh), scans or draws again only the lines that this reached, and says which
// parts of them came out different. Each frame is exactly what scanText() or renderFrame()
// of the adapter's whole state gives.
class MonitorPicture {
 public:
  // Frame `frameNumber` (it sets the blink phases) of the adapter as it is now.
  void update(const pc::Vga& vga, int64_t frameNumber);

  bool shown() const { return drawn_; }  // whether update() has been called
  const pc::VgaState& state() const { return copy_.state; }
  bool text() const { return text_; }
  const TextScan& scan() const { return scan_; }     // in text modes
  const Frame& picture() const { return picture_; }  // in mode 13h
  const PictureChanges& changes() const { return changes_; }

 private:
  void updateText(int64_t frameNumber);
  void updateGraphics();

  pc::VgaCopy copy_;
  pc::VgaChanges written_;
  bool drawn_ = false, text_ = false;
  TextScan scan_;
  Frame picture_, redrawn_;
  PictureChanges changes_;
  std::vector<uint32_t> changedPixels_;
  // Text: where each scan line came from, and the settings that change every line's dots.
  struct LineSource {
    uint32_t address;
    int glyphLine, cursorColumn;
    bool operator==(const LineSource&) const = default;
  };
  std::vector<LineSource> sources_;
  uint8_t bgMask_ = 0, hideMask_ = 0;
  bool lineGraphics_ = false;
  // Mode 13h: whether the picture shows, from where, in which colours.
  bool enabled_ = false;
  uint32_t start_ = 0;
  std::array<uint32_t, 256> colours_{};
};

// Whether the picture can change with time alone (blinking characters or a shown cursor).
bool hasBlinkingContent(const pc::VgaState& vga);

// One character cell: its code page 437 code and its attribute (colours, blink).
struct TextCell {
  uint8_t code = 0;
  uint8_t attribute = 0;
  bool operator==(const TextCell&) const = default;
};
constexpr int SCREEN_ROWS = 25, SCREEN_COLUMNS = 80;
// The 25 rows of 80 cells as the monitor shows them (split screen included), row after row;
// none in mode 13h.
std::vector<TextCell> screenCells(const pc::VgaState& vga);

// The 25 text rows as the monitor shows them (split screen included): each cell's code
// page 437 character in UTF-8, or its attribute as two hex digits. Graphics: "mode 13h".
std::string screenText(const pc::VgaState& vga);
// The screen's text as a person takes it (the clipboard, a screen reader): screenText with
// each line's trailing spaces and the blank lines at the end cut; nothing in mode 13h,
// which shows no text.
std::string readableText(const pc::VgaState& vga);
std::string screenAttributes(const pc::VgaState& vga);

// The Unicode character that code page 437 shows for a byte (0 and 255 as a space).
const char* cp437ToUtf8(uint8_t code);

}  // namespace host

// What a VGA monitor shows for the adapter's state: text modes with 8- or 9-dot cells,
// the split screen, blinking and the cursor; the 256-colour mode at 320x200.
// Both hosts draw with this, so they show the same frames.
#pragma once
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

// `frameNumber` sets the blink phases: characters blink every 16 frames, the cursor every 8.
void renderFrame(const pc::VgaState& vga, int64_t frameNumber, Frame& out);

// Whether the picture can change with time alone (blinking characters or a shown cursor).
bool hasBlinkingContent(const pc::VgaState& vga);

// The 25 text rows as the monitor shows them (split screen included): each cell's code
// page 437 character in UTF-8, or its attribute as two hex digits. Graphics: "mode 13h".
std::string screenText(const pc::VgaState& vga);
std::string screenAttributes(const pc::VgaState& vga);

// The Unicode character that code page 437 shows for a byte (0 and 255 as a space).
const char* cp437ToUtf8(uint8_t code);

}  // namespace host

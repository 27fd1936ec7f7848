// Direct VGA programming: modes, the visible page, the cursor, palettes and fades, the
// retrace wait that paces every effect, the split-screen line, fonts, mode-13h pixels.
#pragma once
#include <cstdint>

constexpr uint16_t FONT_BYTES = 4096;
constexpr uint16_t SPLIT_OFF = 400;
constexpr int16_t SPLIT_STEPS = 60;
constexpr uint16_t PICTURE_PIXELS = 64000;
constexpr uint16_t GRAPHICS_SEGMENT = 0xA000;

extern uint8_t dacBuffer[768];
extern const uint8_t TEXT_PALETTE[48];
extern const uint8_t PALETTE_REGISTERS[17];
extern const uint16_t SPLIT_SLIDE[SPLIT_STEPS];

void waitRetrace();
void setVideoMode(int16_t mode);
int16_t getActivePage();
void setActivePage(int16_t page);
void setCursorPosition(int16_t page, int16_t column, int16_t row);
void setCursorShape(int16_t startLine, int16_t endLine);
void setPaletteRegisters(const uint8_t* table);
void writeDac(const uint8_t* palette, int16_t count);
void setSplitLine(uint16_t line);
void loadFont(const uint8_t* font);
// Text mode 3 as the magazine uses it: cursor hidden, `font` (4096 bytes), the text palette.
void enterTextMode(const uint8_t* font);
void fadeIn(const uint8_t* target);
void fadeOut();
void blitPicture(const uint8_t* pixels);
int16_t getPixel(int16_t x, int16_t y);
void putPixel(int16_t x, int16_t y, int16_t colour);

// The help page and the three pickers that every screen reaches with F1 to F4.
#pragma once
#include <cstdint>

constexpr uint8_t PICK_ATTR = 0x70;
constexpr uint8_t PICK_NORMAL_ATTR = 0x03;

void showHelp();
void chooseFont();
void chooseSong();
void chooseInterface();
void markPickerRows(int16_t page, int16_t x, int16_t firstRow, int16_t width, int16_t rows, int16_t highlighted);

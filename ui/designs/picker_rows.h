// The highlight of a picker's rows: only the attributes of the row cells change.
#pragma once
#include <cstdint>

constexpr uint8_t PICK_ATTR = 0x70;
constexpr uint8_t PICK_NORMAL_ATTR = 0x03;

// Recolours `rows` rows of `width` cells from (x, firstRow) on `page`, row `highlighted` in
// PICK_ATTR. The font and song pickers wait for a retrace first (their pages are shown);
// the interface picker's rows are on PAGE_MENU, which is not.
void markPickerRows(int16_t page, int16_t x, int16_t firstRow, int16_t width, int16_t rows, int16_t highlighted);

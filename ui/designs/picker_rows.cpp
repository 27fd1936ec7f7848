/*
 * Repaints the attributes of all the given rows, so that a single call both sets the new highlight
 * and clears the old.
 */
#include "ui/designs/picker_rows.h"

#include "video/text_pages.h"
#include "video/vga_control.h"

void markPickerRows(int16_t page, int16_t x, int16_t firstRow, int16_t width, int16_t rows, int16_t highlighted) {
  if (page != PAGE_MENU) waitRetrace();
  for (int16_t i = 0; i < rows; ++i)
    setCellAttributes(page, x, static_cast<int16_t>(firstRow + i), i == highlighted ? PICK_ATTR : PICK_NORMAL_ATTR,
                      width);
}

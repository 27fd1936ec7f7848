// The pages of the section menu: making a design current (PAGE_MENU and PAGE_WORK built
// from it), showing a design for the interface picker, the menu's labels and its cursor,
// and the two buffers the list window needs for the current design.
#pragma once
#include <cstdint>

#include "ui/designs/designs.h"

// The highlighted menu entry, 0..9. It survives the list, the reader, the pickers and
// design changes, so the menu comes back where it was left. Moved only by the menu's keys.
int16_t menuSelection();
// Left, Right, Up or Down on the menu's two rows of five; false when the key moves nothing.
bool moveMenuSelection(int16_t key);

void drawMenuLabels(const InterfaceDesign* design, int16_t highlighted, int16_t page);
// Makes designs[index] current and builds PAGE_MENU and PAGE_WORK; nothing when the index
// is outside 0..4 or the design is current already.
void selectInterface(int16_t index);
// Builds designs[index] anew even when it is current (the interface picker's end).
void rebuildInterface(int16_t index);
// designs[index] with the interface picker's box, its row marked, on PAGE_WORK.
void previewInterface(int16_t index);

// Where previewInterface puts the interface picker's box.
constexpr int16_t PICKER_BOX_X = 27, PICKER_BOX_Y = 7, PICKER_BOX_WIDTH = 27, PICKER_BOX_HEIGHT = 11;

// Counts the designs made current, so that what was set up for an earlier design (every
// section's list position) can tell that it must start afresh.
uint32_t designsMadeCurrent();

// The cells of PAGE_WORK under the current design's list window, as they were when the
// design was made current, back onto PAGE_WORK.
void restoreWindowBackground();
// The current design's windowTemplate made clean again.
void restoreWindowTemplate();

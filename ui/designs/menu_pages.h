// The pages of the section menu: making a design current (PAGE_MENU and PAGE_WORK built
// from it), showing a design for the interface picker, the menu's labels and its cursor.
#pragma once
#include <cstdint>

#include "ui/designs/designs.h"

// The highlighted menu entry, 0..9. It survives the list, the reader, the pickers and
// design changes, so the menu comes back where it was left. Moved only by the menu's keys.
int16_t menuSelection();
// Left, Right, Up or Down on the menu's two rows of five; false when the key moves nothing.
bool moveMenuSelection(int16_t key);

void drawMenuLabels(const InterfaceDesign* design, int16_t highlighted, int16_t page);
void selectInterface(int16_t index);
void previewInterface(int16_t index);

// Counts the designs made current, so that what was set up for an earlier design (every
// section's list position) can tell that it must start afresh.
uint32_t designsMadeCurrent();

// The section menu: the home screen, and the building of a design's menu pages.
#pragma once
#include <cstdint>

#include "content/content_index.h"
#include "ui/designs.h"

extern int16_t menuSelection;

void drawMenuLabels(const InterfaceDesign* design, int16_t highlighted, int16_t page);
void selectInterface(int16_t index);
void previewInterface(int16_t index);
// The chosen section, or nullptr for Quit.
SectionTable* runSectionMenu();

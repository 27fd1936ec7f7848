// The list window of a section's article titles.
#pragma once
#include "content/index/content_index.h"
#include "ui/designs/designs.h"

void openArticleList(const InterfaceDesign* design, SectionTable* section);
// The chosen entry, or nullptr (Esc, or after the interface picker).
const ArticleEntry* runArticleList(const InterfaceDesign* design, SectionTable* section);
void closeArticleList(const InterfaceDesign* design);

// Where the reader stands in a section's list: the highlighted article and the one on the
// first row. Every section starts again at its first article when a design is made current.
struct ListPosition {
  int16_t selected = 0;
  int16_t top = 0;
};
ListPosition listPosition(const SectionTable* section);

// The list window of a section's article titles.
#pragma once
#include "content/content_index.h"
#include "ui/designs.h"

void openArticleList(const InterfaceDesign* design, SectionTable* section);
// The chosen entry, or nullptr (Esc, or after the interface picker).
const ArticleEntry* runArticleList(const InterfaceDesign* design, SectionTable* section);
void closeArticleList(const InterfaceDesign* design);

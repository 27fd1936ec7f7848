// The reader: one article at a time, read from the issue and shown on PAGE_READER, or
// handed to the picture viewer.
#pragma once
#include <cstdint>

#include "content/index/article_format.h"
#include "content/index/content_index.h"

// True to go back to the same section's list, false to go back to the section menu (and
// at once for none).
bool showArticle(const ArticleEntry* entry);

// `count` lines from `firstLine` into the text window of PAGE_READER, after a retrace.
void drawArticleLines(int16_t firstLine, const uint8_t* buffer, int16_t count, uint8_t type);
// The gauge of how far the window's last row has come through `lines` lines.
void drawScrollBar(int16_t lines, int16_t firstLine);

// The bytes an entry stores, or 0 for an entry the reader cannot show: a type other than
// the three, a text article of no lines, or one larger than a 16-bit read can hold.
uint16_t storedSize(const ArticleEntry& entry);

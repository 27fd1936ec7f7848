// The reader: one article at a time, read from the issue and shown on PAGE_READER.
#pragma once
#include "content/index/content_index.h"

// True to go back to the same section's list, false to go back to the section menu.
bool showArticle(const ArticleEntry* entry);

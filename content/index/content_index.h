// The index in memory: nine section tables of 87-byte article entries.
#pragma once
#include <cstdint>

enum ArticleType : uint8_t {
  PlainText = 0,
  AttrText = 1,
  Picture = 2,
};

constexpr int16_t SECTION_COUNT = 9;
constexpr int16_t MAX_SECTION_ARTICLES = 64;
constexpr uint16_t ARTICLE_ENTRY_SIZE = 87;
constexpr uint16_t ENTRY_TEXT_SIZE = 40;

#pragma pack(push, 1)
struct ArticleEntry {
  char title[ENTRY_TEXT_SIZE];
  char author[ENTRY_TEXT_SIZE];
  uint32_t offset;  // from dataBase
  uint16_t lines;
  uint8_t type;     // an ArticleType
};
#pragma pack(pop)
static_assert(sizeof(ArticleEntry) == ARTICLE_ENTRY_SIZE);

// What the issue says of one section: its entries, as read. Where a reader stands in a
// section's list is the list's own business (ui/screens/article_list.cpp).
struct SectionTable {
  ArticleEntry* entries = nullptr;
  int16_t count = 0;
};

struct ContentIndex {
  uint32_t dataBase = 0;
  SectionTable sections[SECTION_COUNT];
};

extern ContentIndex contentIndex;

void loadContentIndex();

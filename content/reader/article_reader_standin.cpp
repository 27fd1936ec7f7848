// Stand-in until the reader is built: the article's title alone on PAGE_READER.
#include "content/reader/article_reader.h"

#include "ui/pickers/shared_keys.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

// Copies at most 40 characters of the title into a zeroed buffer one byte longer, so the copy ends
// in a NUL even when the field has none. An entry that was shown leads back to the list.
bool showArticle(const ArticleEntry* entry) {
  if (entry == nullptr) return false;
  clearPage(PAGE_READER);
  char title[ENTRY_TEXT_SIZE + 1] = {};
  for (int i = 0; i < ENTRY_TEXT_SIZE && entry->title[i]; ++i) title[i] = entry->title[i];
  writeField(PAGE_READER, 20, 10, 0x0F, ENTRY_TEXT_SIZE, title);
  setActivePage(PAGE_READER);
  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) return true;
    if (key == KEY_F10) handleSharedKey(key, KeyScope::BROWSING);
  }
}

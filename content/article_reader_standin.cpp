// Stand-in until the reader is built: the article's title alone on PAGE_READER.
#include "content/article_reader.h"

#include "app/program.h"
#include "ui/keys.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

// Copies the entry's title, writes it to the reader page before switching there, then waits on
// keys until Esc returns true; a null entry returns false with nothing drawn.
bool showArticle(const ArticleEntry* entry) {
  if (entry == nullptr) return false;
  clearPage(PAGE_READER);
  // One byte over the field, so a title filling all 40 characters still ends in NUL.
  char title[ENTRY_TEXT_SIZE + 1] = {};
  for (int i = 0; i < ENTRY_TEXT_SIZE && entry->title[i]; ++i) title[i] = entry->title[i];
  writeField(PAGE_READER, 20, 10, 0x0F, ENTRY_TEXT_SIZE, title);
  setActivePage(PAGE_READER);
  for (;;) {
    switch (readKey()) {
      case KEY_ESC: return true;
      case KEY_F10: quitProgram(QUIT_FROM_TEXT);
      default: break;
    }
  }
}

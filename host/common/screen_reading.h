// What the screen says to a person who does not see it (a screen reader, through the web
// page's live region): its text as a person takes it, and where the reader's keys moved the
// highlight (the menu's section, the list's article, the picker's choice).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "host/common/renderer.h"

namespace host {

// The highlight that moved between two screens of cells (SCREEN_ROWS x SCREEN_COLUMNS each):
// a bar moving leaves its colours behind in one place and takes them to another, over
// characters that stay. So: the letter and digit cells whose character stayed and whose
// attribute changed; of the pair of attributes that most of them swapped, the one that is
// rarer among the new screen's letters (a highlight is one entry among many plain ones);
// and on each row holding such cells, their stretch of that attribute, its ends trimmed,
// in UTF-8, one row a line. Empty when nothing moved so (a new screen, a scroll, the same
// screen), or when either screen is not text.
std::string movedHighlight(std::span<const TextCell> before, std::span<const TextCell> after);

// Follows the screens the magazine shows whole (those it waits for a key on), for the
// page's reads: the highlight is looked for between each and the last one where a highlight
// moved or the text changed, so a key pressed while the page waits for the screen to be
// still is not lost.
class ScreenReader {
 public:
  // A new screen, drawn whole.
  void see(const pc::VgaState& vga);

  struct Reading {
    std::string text;       // readableText: the ends of lines trimmed; empty in mode 13h
    std::string highlight;  // the highlight moved since the last read, if it is still shown
    std::string title;      // the last highlight seen on the text screen that was shown last
                            // (a picture's article, when the list's bar was moved to it)
  };
  // What the screen `vga` (the one last seen) says.
  Reading read(const pc::VgaState& vga);

 private:
  std::vector<TextCell> base_;  // the picture the next highlight is looked for from
  std::string moved_;
  std::string title_;
};

}  // namespace host

// The one place for the keys that several screens share: F1 to F4 and F10. A screen hands
// every key it reads here first and acts itself only on what comes back NOT_SHARED.
#pragma once
#include <cstdint>

// Which shared keys a screen answers: the menu, the list and the reader all five; the
// pickers only F1 (help) and F10; the help page only F10.
enum class KeyScope : uint8_t { BROWSING, PICKER, HELP };

enum class SharedKey : uint8_t {
  NOT_SHARED,         // the screen's own key (or one it ignores)
  HANDLED,            // help, a font or a song was chosen: the screen goes on where it was
  INTERFACE_CHOSEN,   // F2: the pages were rebuilt for a design and PAGE_WORK is shown
  IGNORED,            // a shared key that this screen reads and drops
};

// F10 does not return: it quits the magazine from a text screen.
SharedKey handleSharedKey(int16_t key, KeyScope scope);

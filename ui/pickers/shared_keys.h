// The one place for the keys that the browsing screens (the menu, the list and the reader)
// share: F1 to F4 and F10. Such a screen hands every key it reads here first and acts itself
// only on what comes back NOT_SHARED. The pickers and the help page answer only F1 and F10,
// through help_page.h, as these keys do.
#pragma once
#include <cstdint>

enum class SharedKey : uint8_t {
  NOT_SHARED,         // the screen's own key (or one it ignores)
  HANDLED,            // help, a font or a song was chosen: the screen goes on where it was
  INTERFACE_CHOSEN,   // F2: the pages were rebuilt for a design and PAGE_WORK is shown
};

// F10 does not return: it quits the magazine from a text screen.
SharedKey handleSharedKey(int16_t key);

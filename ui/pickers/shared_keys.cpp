/*
 * Offers a key to help and quit first, then to the pickers, and tells the calling screen whether
 * the key is left for it.
 */
#include "ui/pickers/shared_keys.h"

#include "ui/pickers/help_page.h"
#include "ui/pickers/pickers.h"
#include "video/keys.h"

SharedKey handleSharedKey(int16_t key) {
  if (handleHelpOrQuitKey(key)) return SharedKey::HANDLED;
  switch (key) {
    case KEY_F2:
      chooseInterface();
      return SharedKey::INTERFACE_CHOSEN;
    case KEY_F3:
      chooseFont();
      return SharedKey::HANDLED;
    case KEY_F4:
      chooseSong();
      return SharedKey::HANDLED;
    default:
      return SharedKey::NOT_SHARED;
  }
}

#include "ui/pickers/shared_keys.h"

#include "app/shell/quit.h"
#include "ui/pickers/pickers.h"
#include "video/keys.h"

SharedKey handleSharedKey(int16_t key, KeyScope scope) {
  switch (key) {
    case KEY_F10:
      quitProgram(QUIT_FROM_TEXT);
    case KEY_F1:
      if (scope == KeyScope::HELP) return SharedKey::IGNORED;
      showHelp();
      return SharedKey::HANDLED;
    case KEY_F2:
      if (scope != KeyScope::BROWSING) return SharedKey::IGNORED;
      chooseInterface();
      return SharedKey::INTERFACE_CHOSEN;
    case KEY_F3:
      if (scope != KeyScope::BROWSING) return SharedKey::IGNORED;
      chooseFont();
      return SharedKey::HANDLED;
    case KEY_F4:
      if (scope != KeyScope::BROWSING) return SharedKey::IGNORED;
      chooseSong();
      return SharedKey::HANDLED;
    default:
      return SharedKey::NOT_SHARED;
  }
}

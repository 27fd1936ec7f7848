// The page's keys must give the PC what the window's keys give it: the same scan code and
// character for the same physical key under every Shift, CapsLock and NumLock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/desktop/sdl_keys.h"
#include "host/web/web_keys.h"

namespace {

struct Pair {
  const char* code;  // KeyboardEvent.code
  SDL_Scancode sdl;
};

// Every key the window maps, with the browser's name for the same place on the keyboard.
const Pair PAIRS[] = {
    {"Escape", SDL_SCANCODE_ESCAPE}, {"Digit1", SDL_SCANCODE_1}, {"Digit2", SDL_SCANCODE_2},
    {"Digit3", SDL_SCANCODE_3}, {"Digit4", SDL_SCANCODE_4}, {"Digit5", SDL_SCANCODE_5},
    {"Digit6", SDL_SCANCODE_6}, {"Digit7", SDL_SCANCODE_7}, {"Digit8", SDL_SCANCODE_8},
    {"Digit9", SDL_SCANCODE_9}, {"Digit0", SDL_SCANCODE_0}, {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS}, {"Backspace", SDL_SCANCODE_BACKSPACE}, {"Tab", SDL_SCANCODE_TAB},
    {"KeyQ", SDL_SCANCODE_Q}, {"KeyW", SDL_SCANCODE_W}, {"KeyE", SDL_SCANCODE_E}, {"KeyR", SDL_SCANCODE_R},
    {"KeyT", SDL_SCANCODE_T}, {"KeyY", SDL_SCANCODE_Y}, {"KeyU", SDL_SCANCODE_U}, {"KeyI", SDL_SCANCODE_I},
    {"KeyO", SDL_SCANCODE_O}, {"KeyP", SDL_SCANCODE_P}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"Enter", SDL_SCANCODE_RETURN}, {"KeyA", SDL_SCANCODE_A},
    {"KeyS", SDL_SCANCODE_S}, {"KeyD", SDL_SCANCODE_D}, {"KeyF", SDL_SCANCODE_F}, {"KeyG", SDL_SCANCODE_G},
    {"KeyH", SDL_SCANCODE_H}, {"KeyJ", SDL_SCANCODE_J}, {"KeyK", SDL_SCANCODE_K}, {"KeyL", SDL_SCANCODE_L},
    {"Semicolon", SDL_SCANCODE_SEMICOLON}, {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Backquote", SDL_SCANCODE_GRAVE},
    {"Backslash", SDL_SCANCODE_BACKSLASH}, {"KeyZ", SDL_SCANCODE_Z}, {"KeyX", SDL_SCANCODE_X},
    {"KeyC", SDL_SCANCODE_C}, {"KeyV", SDL_SCANCODE_V}, {"KeyB", SDL_SCANCODE_B}, {"KeyN", SDL_SCANCODE_N},
    {"KeyM", SDL_SCANCODE_M}, {"Comma", SDL_SCANCODE_COMMA}, {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH}, {"Space", SDL_SCANCODE_SPACE}, {"F1", SDL_SCANCODE_F1},
    {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3}, {"F4", SDL_SCANCODE_F4}, {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6}, {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8}, {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
    {"Home", SDL_SCANCODE_HOME}, {"ArrowUp", SDL_SCANCODE_UP}, {"PageUp", SDL_SCANCODE_PAGEUP},
    {"ArrowLeft", SDL_SCANCODE_LEFT}, {"ArrowRight", SDL_SCANCODE_RIGHT}, {"End", SDL_SCANCODE_END},
    {"ArrowDown", SDL_SCANCODE_DOWN}, {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"Insert", SDL_SCANCODE_INSERT},
    {"Delete", SDL_SCANCODE_DELETE}, {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS}, {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"Numpad7", SDL_SCANCODE_KP_7}, {"Numpad8", SDL_SCANCODE_KP_8}, {"Numpad9", SDL_SCANCODE_KP_9},
    {"Numpad4", SDL_SCANCODE_KP_4}, {"Numpad5", SDL_SCANCODE_KP_5}, {"Numpad6", SDL_SCANCODE_KP_6},
    {"Numpad1", SDL_SCANCODE_KP_1}, {"Numpad2", SDL_SCANCODE_KP_2}, {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad0", SDL_SCANCODE_KP_0}, {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
};

std::optional<pc::Keystroke> windowKey(SDL_Scancode scancode, bool shift, bool caps, bool num) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (caps ? KMOD_CAPS : 0) | (num ? KMOD_NUM : 0));
  return desktop::keystrokeFor(key);
}

TEST(WebKeys, EveryKeyGivesWhatTheWindowGivesUnderEveryLock) {
  for (const Pair& p : PAIRS) {
    for (int mods = 0; mods < 8; ++mods) {
      bool shift = mods & 1, caps = mods & 2, num = mods & 4;
      SCOPED_TRACE(std::string(p.code) + " shift " + std::to_string(shift) + " caps " + std::to_string(caps) +
                   " num " + std::to_string(num));
      auto web = web::keystrokeForCode(p.code, {shift, caps, num});
      auto window = windowKey(p.sdl, shift, caps, num);
      ASSERT_TRUE(web.has_value());
      ASSERT_TRUE(window.has_value());
      EXPECT_EQ(web->word(), window->word());
    }
  }
}

TEST(WebKeys, TheTableAboveHoldsEveryKeyTheWindowMaps) {
  std::set<int> paired;
  for (const Pair& p : PAIRS) paired.insert(p.sdl);
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    if (windowKey(static_cast<SDL_Scancode>(s), false, false, false)) {
      EXPECT_TRUE(paired.count(s)) << "the window maps SDL scancode " << s << " and the page has no pair for it";
    }
  }
}

TEST(WebKeys, TheKeypadGivesTheGreyKeysCodesWhateverNumLock) {
  for (bool num : {false, true}) {
    auto up = web::keystrokeForCode("Numpad8", {false, false, num});
    ASSERT_TRUE(up);
    EXPECT_EQ(up->scan, web::keystrokeForCode("ArrowUp", {})->scan);
    EXPECT_EQ(up->character, num ? '8' : 0);
  }
}

TEST(WebKeys, KeysThePcHasNotAreNotTyped) {
  for (const char* code : {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft", "CapsLock", "NumLock", "ContextMenu",
                           "IntlBackslash", "F13", "", "keya", "KeyA "})
    EXPECT_FALSE(web::keystrokeForCode(code, {})) << code;
}

}  // namespace

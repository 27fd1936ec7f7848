// The page's keys must give the PC what the window's keys give it: the same scan code and
// character for the same physical key under every Shift, CapsLock and NumLock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "host/desktop/sdl_keys.h"
#include "host/web/web_keys.h"

namespace {

std::optional<pc::Keystroke> windowKey(SDL_Scancode scancode, bool shift, bool caps, bool num) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (caps ? KMOD_CAPS : 0) | (num ? KMOD_NUM : 0));
  return desktop::keystrokeFor(key);
}

// Both hosts read one table; what is left to hold is that the table's places are the ones SDL
// and the browser mean: each key's usage is the SDL scancode SDL names as the browser does.
TEST(WebKeys, EveryKeyOfTheTableIsTheSamePlaceToSdlAndToTheBrowser) {
  struct Place {
    const char* code;
    SDL_Scancode sdl;
  } places[] = {{"KeyA", SDL_SCANCODE_A},         {"Digit0", SDL_SCANCODE_0},       {"Enter", SDL_SCANCODE_RETURN},
                {"Escape", SDL_SCANCODE_ESCAPE},  {"Quote", SDL_SCANCODE_APOSTROPHE}, {"Backquote", SDL_SCANCODE_GRAVE},
                {"F12", SDL_SCANCODE_F12},        {"Insert", SDL_SCANCODE_INSERT},  {"ArrowUp", SDL_SCANCODE_UP},
                {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"Numpad0", SDL_SCANCODE_KP_0},
                {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD}};
  for (const Place& p : places) {
    const host::PcKey* key = host::pcKeyByCode(p.code);
    ASSERT_NE(key, nullptr) << p.code;
    EXPECT_EQ(key->usage, p.sdl) << p.code;
  }
  std::set<std::string_view> codes;
  std::set<uint16_t> usages;
  for (const host::PcKey& k : host::pcKeys()) {
    EXPECT_TRUE(codes.insert(k.code).second) << "twice: " << k.code;
    EXPECT_TRUE(usages.insert(k.usage).second) << "twice: " << k.usage;
    // SDL knows every usage of the table as a key of its own.
    EXPECT_STRNE(SDL_GetScancodeName(static_cast<SDL_Scancode>(k.usage)), "") << k.code;
    for (int mods = 0; mods < 8; ++mods) {
      bool shift = mods & 1, caps = mods & 2, num = mods & 4;
      auto web = web::keystrokeForCode(k.code, {shift, caps, num});
      auto window = windowKey(static_cast<SDL_Scancode>(k.usage), shift, caps, num);
      ASSERT_TRUE(web && window) << k.code;
      EXPECT_EQ(web->word(), window->word()) << k.code << " " << mods;
    }
  }
}

TEST(WebKeys, LettersFollowShiftAndCapsLockAsThePcsDo) {
  struct Case {
    bool shift, caps;
    uint8_t a, one;
  } cases[] = {{false, false, 'a', '1'}, {true, false, 'A', '!'}, {false, true, 'A', '1'}, {true, true, 'a', '!'}};
  for (const Case& c : cases) {
    EXPECT_EQ(web::keystrokeForCode("KeyA", {c.shift, c.caps, false})->character, c.a);
    EXPECT_EQ(web::keystrokeForCode("Digit1", {c.shift, c.caps, false})->character, c.one);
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

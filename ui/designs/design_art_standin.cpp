// Stand-in images until the designs are drawn: plain frames of the right sizes.
#include <array>

#include "ui/designs/design_art.h"

namespace {

// Two bytes to a cell, character then attribute, row by row, so an 80 x 25 frame takes 4000 bytes.
// Later tests overrule earlier ones: the side code replaces the top or bottom code, and a corner
// code replaces both.
template <int W, int H>
constexpr std::array<uint8_t, W * H * 2> frame(uint8_t attribute) {
  std::array<uint8_t, W * H * 2> cells{};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t c = ' ';
      if (y == 0 || y == H - 1) c = 0xCD;
      if (x == 0 || x == W - 1) c = 0xBA;
      if ((x == 0 || x == W - 1) && (y == 0 || y == H - 1)) c = y == 0 ? (x == 0 ? 0xC9 : 0xBB) : (x == 0 ? 0xC8 : 0xBC);
      cells[(y * W + x) * 2] = c;
      cells[(y * W + x) * 2 + 1] = attribute;
    }
  return cells;
}

constexpr auto M0 = frame<80, 25>(0x17), M1 = frame<80, 25>(0x1F), M2 = frame<80, 25>(0x13), M3 = frame<80, 25>(0x47),
               M4 = frame<80, 25>(0x70);
constexpr auto L0 = frame<56, 17>(0x03);
constexpr auto L1 = frame<48, 15>(0x78);
constexpr auto L2 = frame<56, 12>(0x1F);
constexpr auto L3 = frame<57, 23>(0x40);
constexpr auto L4 = frame<44, 13>(0x7E);
// Blanks whole rows of a framed screen, side borders included: reader(8, 14, 0x07) clears rows 8
// to 21. Rows past 24 would fall outside the array, which a constexpr image refuses to compile.
constexpr std::array<uint8_t, 4000> reader(int textTop, int textRows, uint8_t textAttr) {
  auto cells = frame<80, 25>(0x17);
  for (int y = textTop; y < textTop + textRows; ++y)
    for (int x = 0; x < 80; ++x) {
      cells[(y * 80 + x) * 2] = ' ';
      cells[(y * 80 + x) * 2 + 1] = textAttr;
    }
  return cells;
}
// The arguments equal textTop, textRows and textAttr of the same design in DESIGN_LAYOUTS.
constexpr auto R0 = reader(8, 14, 0x07), R1 = reader(4, 18, 0x07), R2 = reader(5, 17, 0x07),
               R3 = reader(0, 14, 0x07), R4 = reader(8, 15, 0x03);

constexpr std::array<uint8_t, 27 * 11 * 2> pickerBox() {
  auto cells = frame<27, 11>(0x1F);
  // Writes characters and leaves the frame's attributes. Nothing clips the text: a string too long
  // for its row would run on into the next.
  auto text = [&](int x, int y, const char* s) {
    for (int i = 0; s[i]; ++i) cells[(y * 27 + x + i) * 2] = static_cast<uint8_t>(s[i]);
  };
  text(4, 2, "Interface Selection");
  // Stops short of columns 0 and 26, so the side borders stay whole.
  for (int x = 1; x < 26; ++x) cells[(3 * 27 + x) * 2] = 0xC4;
  const char* rows[5] = {"  1. Design one      ", "  2. Design two      ", "  3. Design three    ",
                         "  4. Design four     ", "  5. Design five     "};
  // With the box at 27, 7 on the page, these rows start at 30, 11 and are 21 wide, the place
  // previewInterface passes to markPickerRows.
  for (int i = 0; i < 5; ++i) text(3, 4 + i, rows[i]);
  return cells;
}
constexpr auto BOX = pickerBox();

}  // namespace

namespace art {

const uint8_t* const INTERFACE_PICKER_BOX = BOX.data();

const uint8_t* const MENU_0 = M0.data(), *const MENU_1 = M1.data(), *const MENU_2 = M2.data(),
                     *const MENU_3 = M3.data(), *const MENU_4 = M4.data();
const uint8_t* const LIST_0 = L0.data(), *const LIST_1 = L1.data(), *const LIST_2 = L2.data(),
                     *const LIST_3 = L3.data(), *const LIST_4 = L4.data();
const uint8_t* const READER_0 = R0.data(), *const READER_1 = R1.data(), *const READER_2 = R2.data(),
                     *const READER_3 = R3.data(), *const READER_4 = R4.data();

}  // namespace art

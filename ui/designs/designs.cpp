#include "ui/designs/designs.h"

#include <array>
#include <cstring>

#include "ui/designs/design_art.h"
#include "ui/designs/design_state.h"

namespace {

constexpr MenuItem LABELS_0[MENU_ENTRIES] = {
    {"Introduction", 3, 1},           {"uRQ", 19, 1},     {"Group Politics", 26, 1},
    {"Area Code Reports", 44, 1},     {"Game Reviews", 65, 1},
    {"Miscellaneous Articles", 5, 23}, {"BBS Ads", 31, 23}, {"Interviews", 42, 23},
    {"Conclusion", 56, 23},           {"Quit", 70, 23},
};
constexpr MenuItem LABELS_1[MENU_ENTRIES] = {
    {"Introduction", 5, 1},           {"uRQ", 20, 1},     {"Group Politics", 26, 1},
    {"Area Code Reports", 43, 1},     {"Game Reviews", 63, 1},
    {"Miscellaneous Articles", 7, 23}, {"BBS Ads", 32, 23}, {"Interviews", 42, 23},
    {"Conclusion", 55, 23},           {"Quit", 68, 23},
};
constexpr MenuItem LABELS_2[MENU_ENTRIES] = {
    {"Zephyrine", 8, 2},       {"uRQ", 21, 2},     {"Group Politics", 28, 2},
    {"AC Reports", 46, 2},     {"Game Reviews", 60, 2},
    {"Misc. Articles", 8, 21}, {"BBS Ads", 26, 21}, {"Interviews", 37, 21},
    {"Conclusion", 51, 21},    {"Goodbye", 65, 21},
};
constexpr MenuItem LABELS_3[MENU_ENTRIES] = {
    {"Zephyrine", 7, 13},       {"uRQ", 19, 13},     {"Group Politics", 25, 13},
    {"Area Code Reports", 42, 13}, {"Game Reviews", 62, 13},
    {"Misc. Articles", 11, 14}, {"BBS Ads", 28, 14}, {"Interviews", 38, 14},
    {"Conclusion", 51, 14},     {"Quit!", 64, 14},
};
constexpr MenuItem LABELS_4[MENU_ENTRIES] = {
    {"Introduction", 5, 2},           {"uRQ", 20, 2},     {"Group Politics", 26, 2},
    {"Area Code Reports", 43, 2},     {"Game Reviews", 63, 2},
    {"Miscellaneous Articles", 5, 22}, {"BBS Ads", 31, 22}, {"Interviews", 42, 22},
    {"Conclusion", 56, 22},           {"Quit", 70, 22},
};

// The list window images are written into while a list is open, so each design's lives in
// memory of its own, filled from the drawn image before anything runs.
template <size_t BYTES>
std::array<uint8_t, BYTES> copyOf(const uint8_t (&image)[BYTES]) {
  std::array<uint8_t, BYTES> cells;
  std::memcpy(cells.data(), image, BYTES);
  return cells;
}
auto template0 = copyOf(DESIGN_LIST_0);
auto template1 = copyOf(DESIGN_LIST_1);
auto template2 = copyOf(DESIGN_LIST_2);
auto template3 = copyOf(DESIGN_LIST_3);
auto template4 = copyOf(DESIGN_LIST_4);

}  // namespace

// clang-format off
const InterfaceDesign designs[INTERFACE_COUNT] = {
    // listTitle x, y, attr; list x, y, attr, selected; window x, y, w, h, bytes; edge, rows
    {8, 1, 0x0B,  8, 3, 0x03, 0x70,  12, 4, 56, 17, 1904,  3, 13, template0.data(),
     DESIGN_MENU_0, 0x7B, 0x79, LABELS_0,
     DESIGN_READER_0, 59, 3, 0x19,  13, 3, 0x09,  13, 4, 0x09,  8, 0x07, 14,  1},
    {3, 1, 0x71,  4, 4, 0x78, 0x17,  16, 5, 48, 15, 1440,  3, 8, template1.data(),
     DESIGN_MENU_1, 0x7F, 0x71, LABELS_1,
     DESIGN_READER_1, 63, 2, 0x19,  7, 1, 0x71,  7, 2, 0x71,  4, 0x07, 18,  1},
    {7, 1, 0x1F,  9, 3, 0x1F, 0x1B,  12, 6, 56, 12, 1344,  5, 8, template2.data(),
     DESIGN_MENU_2, 0x1B, 0x1F, LABELS_2,
     DESIGN_READER_2, 55, 2, 0x7F,  14, 1, 0x1B,  14, 2, 0x1B,  5, 0x07, 17,  1},
    {10, 5, 0x4F,  10, 7, 0x40, 0x4C,  12, 0, 57, 23, 2622,  0, 10, template3.data(),
     DESIGN_MENU_3, 0x4C, 0x40, LABELS_3,
     DESIGN_READER_3, 62, 16, 0x4C,  10, 16, 0x78,  10, 17, 0x78,  0, 0x07, 14,  0},
    {2, 1, 0x70,  2, 3, 0x7E, 0x0E,  18, 6, 44, 13, 1144,  0, 9, template4.data(),
     DESIGN_MENU_4, 0x70, 0x7E, LABELS_4,
     DESIGN_READER_4, 53, 3, 0x19,  6, 3, 0x0B,  9, 4, 0x0B,  8, 0x03, 15,  0},
};
// clang-format on

const InterfaceDesign* activeDesign = nullptr;
const InterfaceDesign* const& currentDesign = activeDesign;

const uint8_t* cleanWindowTemplate(int16_t index) {
  static const uint8_t* const CLEAN[INTERFACE_COUNT] = {DESIGN_LIST_0, DESIGN_LIST_1, DESIGN_LIST_2, DESIGN_LIST_3,
                                                        DESIGN_LIST_4};
  return index >= 0 && index < INTERFACE_COUNT ? CLEAN[index] : nullptr;
}

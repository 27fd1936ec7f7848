/*
 * Joins each design's layout numbers to its images in one table. The menu and reader screens are
 * used as drawn, while the list window gets a writable copy, whose address goes into the table.
 * The drawn list image stays untouched, so cleanWindowTemplate can hand it out to restore a copy
 * that was written over.
 */
#include "ui/designs/designs.h"

#include <array>
#include <cstring>
#include <iterator>

#include "ui/designs/design_art.h"

namespace {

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

static_assert(std::size(DESIGN_LAYOUTS) == INTERFACE_COUNT);

// Filled by position, so the values must keep the order of InterfaceDesign's fields. sizeof gives
// the byte count that restoreWindowTemplate copies.
const InterfaceDesign designs[INTERFACE_COUNT] = {
    {DESIGN_LAYOUTS[0], DESIGN_LIST_0_WIDTH, DESIGN_LIST_0_HEIGHT, sizeof DESIGN_LIST_0, template0.data(), DESIGN_MENU_0,
     DESIGN_READER_0},
    {DESIGN_LAYOUTS[1], DESIGN_LIST_1_WIDTH, DESIGN_LIST_1_HEIGHT, sizeof DESIGN_LIST_1, template1.data(), DESIGN_MENU_1,
     DESIGN_READER_1},
    {DESIGN_LAYOUTS[2], DESIGN_LIST_2_WIDTH, DESIGN_LIST_2_HEIGHT, sizeof DESIGN_LIST_2, template2.data(), DESIGN_MENU_2,
     DESIGN_READER_2},
    {DESIGN_LAYOUTS[3], DESIGN_LIST_3_WIDTH, DESIGN_LIST_3_HEIGHT, sizeof DESIGN_LIST_3, template3.data(), DESIGN_MENU_3,
     DESIGN_READER_3},
    {DESIGN_LAYOUTS[4], DESIGN_LIST_4_WIDTH, DESIGN_LIST_4_HEIGHT, sizeof DESIGN_LIST_4, template4.data(), DESIGN_MENU_4,
     DESIGN_READER_4},
};

// Gives nullptr for an index outside the table. restoreWindowTemplate turns to this when it has no
// copy of its own.
const uint8_t* cleanWindowTemplate(int16_t index) {
  static const uint8_t* const CLEAN[INTERFACE_COUNT] = {DESIGN_LIST_0, DESIGN_LIST_1, DESIGN_LIST_2, DESIGN_LIST_3,
                                                        DESIGN_LIST_4};
  return index >= 0 && index < INTERFACE_COUNT ? CLEAN[index] : nullptr;
}

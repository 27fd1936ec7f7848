// The fifteen images of the five designs, as their builders leave them in the program.
#pragma once
#include <cstdint>

namespace art {

extern const uint8_t* const MENU_0, *const MENU_1, *const MENU_2, *const MENU_3, *const MENU_4;
extern const uint8_t* const LIST_0, *const LIST_1, *const LIST_2, *const LIST_3, *const LIST_4;
// The interface picker's box: 27 x 11 cells.
extern const uint8_t* const INTERFACE_PICKER_BOX;
extern const uint8_t* const READER_0, *const READER_1, *const READER_2, *const READER_3, *const READER_4;

}  // namespace art

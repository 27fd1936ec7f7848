// The built-in screens and the opening picture that the shell shows, as compiled in.
#pragma once
#include <cstdint>

extern const uint8_t* const START_SCREEN;        // 80 x 25 cells
extern const uint8_t* const GOODBYE_SCREEN;      // 80 x 23 cells: the credits
extern const uint8_t* const HELP_SCREEN;         // 80 x 25 cells
extern const uint8_t* const FONT_PICKER_SCREEN;  // 80 x 25 cells
extern const uint8_t* const SONG_PICKER_SCREEN;  // 80 x 25 cells
extern const uint8_t* const INTRO_PICTURE;       // 320 x 200 pixels; colour 0 is the sky
extern const uint8_t* const INTRO_PALETTE;       // 256 x (R, G, B), 0..63

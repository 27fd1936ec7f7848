// The built-in screens and the opening picture that the shell shows, as the art builders
// leave them in the program (sources in assets/art/screens and assets/art/intro).
#pragma once
#include "assets/art/font_picker_screen.h"  // 80 x 25 cells
#include "assets/art/goodbye_screen.h"      // 80 x 23 cells: the credits
#include "assets/art/help_screen.h"         // 80 x 25 cells
#include "assets/art/intro.h"               // INTRO_PICTURE and INTRO_PALETTE
#include "assets/art/song_picker_screen.h"  // 80 x 25 cells
#include "assets/art/start_screen.h"        // 80 x 25 cells

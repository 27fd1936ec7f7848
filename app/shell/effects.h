// The effects that frame the run: the opening picture, the start screen's slide, the
// closing slide or fade and the credits.
#pragma once
#include <cstdint>

void runIntro();
int16_t showStartScreen();
void fillStaticPages();
void closingSlideDown();
void closingFade();
void goodbyeSlideUp();

// The credits: 80 x 23 cells.
extern const uint8_t* const GOODBYE_SCREEN;

// The effects that frame the run: the opening picture with its starfield, the start
// screen's slide, the closing slide or fade and the credits.
#pragma once
#include <cstdint>

constexpr int16_t STAR_COUNT = 128;

struct Star {
  int16_t x;      // 0..319
  int16_t y;      // 0..199
  int16_t under;  // the colour found at the star's place this frame
};

void runIntro();
int16_t showStartScreen();
void fillStaticPages();
void closingSlideDown();
void closingFade();
void goodbyeSlideUp();

// The C library's generator as the opening seeds it: 0..32767.
void seedRandom(uint32_t seed);
int16_t nextRandom();

// A picture article full screen in mode 13h until Esc; the text pages come back as they were.
#pragma once
#include <cstdint>

// `picture`: 64,000 pixel bytes, then the 768-byte palette. Does not return after F10.
void showPicture(const uint8_t* picture);

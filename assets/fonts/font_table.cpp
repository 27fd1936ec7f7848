/*
 * Maps each font number to its glyphs and its name; both lists must keep one order, which saved
 * settings rely on.
 */
#include "assets/fonts/fonts.h"

const uint8_t* const FONTS[FONT_COUNT] = {
    assets::FONT_SANS_SERIF, assets::FONT_ANTIQUE, assets::FONT_FRESNO, assets::FONT_FUTURE,
    assets::FONT_ROMAN,      assets::FONT_LARGE,   assets::FONT_SCRIPT,
};

const char* const FONT_NAMES[FONT_COUNT] = {"Sans Serif", "Antique", "Fresno", "Future",
                                            "Roman",      "Large",   "Script"};

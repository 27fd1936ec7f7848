// How an article's data lies in the issue: what zephy-pack writes and the reader takes. A
// text article is its lines one after another, each of the same size; a picture is its
// pixels row after row, then its palette.
#pragma once
#include <cstdint>

// The reader takes a whole article into one buffer, as much as one 16-bit read fills.
constexpr uint16_t MAX_ARTICLE_BYTES = 65535;

// A line is as wide as the reader's text window: one character a column (NULs after the
// text) in plain text, a character and its attribute a column in colour text.
constexpr uint16_t ARTICLE_COLUMNS = 80;
constexpr uint16_t PLAIN_LINE_BYTES = ARTICLE_COLUMNS;
constexpr uint16_t ATTR_LINE_BYTES = 2 * ARTICLE_COLUMNS;
constexpr uint16_t MAX_PLAIN_LINES = MAX_ARTICLE_BYTES / PLAIN_LINE_BYTES;  // 819
constexpr uint16_t MAX_ATTR_LINES = MAX_ARTICLE_BYTES / ATTR_LINE_BYTES;    // 409

// A picture: 320 x 200 pixels of a byte each, then 256 colours of three components (0..63).
constexpr uint16_t PICTURE_WIDTH = 320;
constexpr uint16_t PICTURE_HEIGHT = 200;
constexpr uint16_t PICTURE_PIXEL_BYTES = PICTURE_WIDTH * PICTURE_HEIGHT;
constexpr uint16_t PALETTE_BYTES = 768;
constexpr uint16_t PICTURE_BYTES = PICTURE_PIXEL_BYTES + PALETTE_BYTES;

// The loops of the window's scaling that touch every pixel. Their bodies
// (scaler_kernel_bodies.h) are written once with the compiler's own vectors and built
// twice: in scaler.cpp for any CPU (SSE2 on x86-64, NEON on ARM), and in scaler_avx2.cpp
// for AVX2, which the window takes where the CPU has it. They see raw memory only, so
// that the two builds share no inline code. (Hence also no member initialisers here: a
// constructor would be such code.)
#pragma once
#include <cstdint>

namespace host::scaling {

// Scan lines of one row of cells scaled across. Each output column shows the dot its tap A
// reads, but where its taps read two dots (a seam) the two dots' colours are blended if
// they differ. So each column has four colours, for the four ways its two dots can be
// lit; as its cells' colours are the same on every line of the row, so are these.
struct TextLinesJob {
  int width;          // no column at or past this one is written
  int first, columns; // the cells laid out: from `first` up to `columns`
  int lines;
  const uint16_t* const* lit;  // per line: its cells, as TextScan::lit (read a cell and the next at once)
  uint32_t* const* out;        // per line: where it goes
  const int* cellStart;        // columns + 1: each cell's first output column
  // Per output column: its taps' dots as a bit of (cell | nextCell << 16) in TextScan::lit's
  // terms, and its colours with neither dot lit, only B's, only A's, both.
  const uint32_t* dotA;
  const uint32_t* dotB;
  const uint32_t* colour[4];
};

// TextLinesJob::colour for a row of cells.
struct CellColoursJob {
  int width;          // as in TextLinesJob
  int first, columns;
  const uint8_t* pair;      // the cells' colours, as TextScan::pair
  const uint32_t* colours;  // the 16 text colours
  const int* cellStart;
  const uint32_t* weight;   // per output column: the weight of tap B in 1/256, below 256
  int crossings;            // how many columns of these cells read two cells:
  const int* crossAt;       // the columns
  const int* crossCell;     // and the left one of their cells
  uint32_t* colour[4];
};

// One line of a picture (mode 13h, or any Frame) enlarged across: each source pixel fills
// the output columns that start with it, then the seams between two pixels are blended.
struct PictureLineJob {
  int width, sourceWidth;
  const uint32_t* source;   // the line's pixels
  const int* start;         // sourceWidth + 1: each pixel's first output column
  int longest;              // the most output columns a pixel has
  const uint32_t* weight;   // per pixel but the last: the weight of the next one in its seam, or 0
  const int* seamAt;        // the seams' columns, for the pixels whose weight is not 0
  const int* seamPixel;     // and those pixels
  int seams;
  uint32_t* blended;        // sourceWidth spare pixels
  uint32_t* out;
};

struct Kernels {
  void (*pictureLine)(const PictureLineJob&);
  void (*textLines)(const TextLinesJob&);
  void (*cellColours)(const CellColoursJob&);
  // Rows a and b mixed as a + (b - a) * q / 32 in each channel, 0 < q < 32.
  void (*blendRows)(const uint32_t* a, const uint32_t* b, uint32_t* out, int width, unsigned q);
};

Kernels baselineKernels();
Kernels avx2Kernels();  // only where scaler_avx2.cpp is built (x86)

}  // namespace host::scaling

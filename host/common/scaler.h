// "Sharp bilinear" scaling of the monitor's picture to the window: as if the picture were
// first enlarged by a whole factor with hard pixel edges and then smoothly reduced to the
// size wanted, so pixels stay crisp and only the one-pixel seams between them are blended.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/renderer.h"
#include "host/common/scaler_kernels.h"

namespace host {

class SharpScaler {
 public:
  // `widest`: use the widest vectors the CPU has (AVX2 where there is), or only those every
  // CPU of its kind has; both give the same pixels.
  explicit SharpScaler(bool widest = true);

  // Scales `in` to width x height into `out` (0x00RRGGBB, row after row).
  void scale(const Frame& in, int width, int height, std::vector<uint32_t>& out);
  // The same into memory of the caller's, rows `pitch` pixels apart (a window's surface).
  void scale(const Frame& in, int width, int height, uint32_t* out, int pitch);
  // A text frame straight from its scan, to exactly the pixels that scaling drawText's
  // picture gives, for a fraction of the work: each cell's dots are laid out at the
  // target size, for a row of cells at a time.
  void scale(const TextScan& in, int width, int height, uint32_t* out, int pitch);

  // For a window, which keeps what was drawn into it: while `incremental`, a call writes
  // only the rows whose source lines differ from those the last call drew into the same
  // memory at the same size, until forget() says that memory may hold something else.
  void setIncremental(bool on) { incremental_ = on, remembered_ = false; }
  void forget() { remembered_ = false; }
  // The same, told what differs from the frame the last call drew (MonitorPicture's
  // changes): nothing is compared, and where only a few pixels changed, only the parts of
  // the rows that show them are written.
  void scale(const TextScan& in, const PictureChanges& changes, int width, int height, uint32_t* out, int pitch);
  void scale(const Frame& in, const PictureChanges& changes, int width, int height, uint32_t* out, int pitch);
  // What the last call wrote: rectangles of the output, none overlapping.
  struct Area {
    int x, y, w, h;
  };
  const std::vector<Area>& written() const { return written_; }

 private:
  struct Tap {
    int a, b;       // the two source pixels
    uint32_t wb;    // weight of b in 1/256
  };
  struct RowTap {
    int a, b;    // the two source lines
    unsigned q;  // weight of b in 1/32; 0: line a alone
  };
  static void taps(int source, int target, std::vector<Tap>& into);
  void prepare(int inW, int inH, int width, int height);
  void prepareText(const TextScan& in);
  bool readyFor(const TextScan& in, int width, int height);
  bool readyFor(const Frame& in, int width, int height);
  // Each distinct source line is scaled across once, into the first output row that shows
  // it alone (or a spare row), and the other rows are copied or blended from there:
  // placeLines() says where each goes (`sameAs_` must say which lines are alike), then as
  // lines are scaled finishRows(n) fills every row that needs no line after n.
  bool alone(int y) const;
  bool rowChanged(int y) const;
  // Which source lines differ from those drawn last into `out` (see setIncremental), and
  // remembering these; `same` says whether all else is as it was.
  // Whether `out` holds what the last call drew, at this size, from a source of this size
  // (`dots`: its cells' width; 0 for a picture).
  bool following(const uint32_t* out, int pitch, int dots) const;
  template <typename Line>
  void compareLines(bool same, Line differs);
  void remember(uint32_t* out, int pitch, int dots);
  void placeLines(uint32_t* out, int pitch);
  void finishRows(int line, uint32_t* out, int pitch);
  void drawLines(const TextScan& in, uint32_t* out, int pitch);
  void drawLines(const Frame& in, uint32_t* out, int pitch);
  void preparePicture();
  void frameLine(const Frame& in, int n, uint32_t* into);
  void cellColours(const TextScan& in, const uint8_t* pairs);
  // Whether the changed runs are few enough to draw run by run (else line by line), and
  // the lines they are in, for drawing line by line.
  bool fewChanges(const PictureChanges& changes, int inW) const;
  bool within(const PictureChanges& changes, int inW) const;  // else they are not this source's
  void changedLines(bool follow, const PictureChanges& changes);
  // Run by run: each run's line scaled across over the output columns the run reaches,
  // into the line's own row, then those columns of every row that shows the line.
  void drawSpans(const TextScan& in, const PictureChanges& changes, uint32_t* out, int pitch);
  void drawSpans(const Frame& in, const PictureChanges& changes, uint32_t* out, int pitch);
  void textSpan(const TextScan& in, int count, const int* lines, int first, int end, uint32_t* const* into);
  void pictureSpan(const Frame& in, int line, int from, int to, uint32_t* into);
  template <typename Across>
  void finishSpan(int line, int from, int to, uint32_t* out, int pitch, Across across);
  void wrote(int y, int from, int to);
  void collectWritten();

  scaling::Kernels kernels_;
  int inW_ = 0, inH_ = 0, outW_ = 0, outH_ = 0;
  std::vector<Tap> columns_;
  std::vector<RowTap> rows_;
  std::vector<int> seamColumns_;  // the output columns whose taps blend two pixels
  std::vector<int> sameAs_;       // per source line: the first of the identical lines it ends
  std::vector<uint32_t*> home_;   // per distinct source line: where it is scaled across to
  std::vector<int> spareOf_;
  std::vector<uint8_t> lineChanged_;  // per source line: it differs from what was drawn last
  std::vector<uint8_t> scaleLine_;    // per distinct source line: to be scaled across this time
  // Per source line: the output rows that show it, from firstRow_ up to endRow_, and the
  // first that shows it alone (-1: none, it is only ever blended).
  std::vector<int> firstRow_, endRow_, ownRow_;
  std::vector<Area> written_;
  std::vector<int> writtenFrom_, writtenTo_;  // per output row: what this call wrote of it
  bool incremental_ = false, remembered_ = false;
  // What was drawn last, where (see setIncremental), from a source of which size; the
  // source itself too when it was compared to find what changed.
  const uint32_t* drawnInto_ = nullptr;
  int drawnPitch_ = 0, drawnW_ = 0, drawnH_ = 0, drawnInW_ = 0, drawnInH_ = 0, drawnDots_ = 0;
  bool drawnKept_ = false;
  TextScan drawnScan_;
  Frame drawnPicture_;
  std::vector<uint32_t> spanLines_;  // two spare rows for lines only ever blended
  std::vector<uint32_t> lineBuffers_;  // the spare rows
  int rowsDone_ = 0;
  std::vector<const uint16_t*> groupLit_;
  std::vector<uint32_t*> groupOut_;
  std::vector<int> groupLines_;

  // A picture enlarged across: where each pixel's output columns begin, the weight of the
  // next pixel in the seam after it, and the pixels that have a seam after them.
  // Also, per source pixel, the first output column whose taps read it or a later one, and
  // the first whose taps read only later ones.
  int pictureW_ = 0, pictureOutW_ = 0, longestPixel_ = 0;
  std::vector<int> pixelStart_, seamPixel_, readFrom_, readPast_;
  std::vector<uint32_t> pixelWeight_, blended_;

  // Text at the current size: where each cell's output columns begin; per output column
  // the dots of its two taps (see scaler_kernels.h) and the weight of tap B; the columns
  // whose taps read two cells, and the left one of these.
  int textColumns_ = 0, textDots_ = 0, textW_ = 0;
  std::vector<int> cellStart_;
  std::vector<uint32_t> dotA_, dotB_, weight_;
  std::vector<int> crossAt_, crossCell_;
  // The four colours of each output column for one row of cells of this frame (see
  // TextLinesJob), and which row of cells they are for.
  std::vector<uint32_t> cellColours_;
  std::vector<uint8_t> colouredPairs_;
  int colouredFirst_ = 0, colouredEnd_ = 0;  // the cells they are for (drawSpans)
};

}  // namespace host

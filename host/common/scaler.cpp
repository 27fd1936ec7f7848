#include "host/common/scaler.h"

#include "host/common/scaler_kernel_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace scaling {
Kernels baselineKernels() { return kernels<16>(); }
}  // namespace scaling

namespace {

const scaling::Kernels& widestKernels() {
  static const scaling::Kernels chosen = [] {
#if defined(ZEPHY_SCALER_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return scaling::avx2Kernels();
#endif
    return scaling::baselineKernels();
  }();
  return chosen;
}

constexpr int GROUP_LINES = 16;

}  // namespace

SharpScaler::SharpScaler(bool widest) : kernels_(widest ? widestKernels() : scaling::baselineKernels()) {}

void SharpScaler::taps(int source, int target, std::vector<Tap>& into) {
  into.resize(target);
  int k = std::max(1, (target + source - 1) / source);  // the whole enlargement factor
  double step = static_cast<double>(source) * k / target;
  for (int x = 0; x < target; ++x) {
    // Linear filtering of the enlarged picture at this pixel's centre.
    double t = (x + 0.5) * step - 0.5;
    int i = static_cast<int>(std::floor(t));
    double f = t - i;
    int a = std::clamp(i, 0, source * k - 1) / k;
    int b = std::clamp(i + 1, 0, source * k - 1) / k;
    into[x] = Tap{a, b, a == b ? 0u : static_cast<uint32_t>(std::lround(f * 256)) & 0x1FF};
    if (into[x].wb >= 256) into[x] = Tap{b, b, 0};
  }
}

void SharpScaler::prepare(int inW, int inH, int width, int height) {
  if (inW != inW_ || width != outW_) {
    taps(inW, width, columns_);
    seamColumns_.clear();
    for (int x = 0; x < width; ++x)
      if (columns_[x].wb != 0) seamColumns_.push_back(x);
  }
  if (inH != inH_ || height != outH_) {
    std::vector<Tap> lines;
    taps(inH, height, lines);
    rows_.resize(height);
    // Between two rows of the picture the blend is in 32nds: it is the most of the
    // window's pixels, and halvings by the byte make it cheap (see blendRows).
    for (int y = 0; y < height; ++y) {
      unsigned q = (lines[y].wb + 4) >> 3;
      rows_[y] = q == 0 ? RowTap{lines[y].a, lines[y].a, 0} : q >= 32 ? RowTap{lines[y].b, lines[y].b, 0} : RowTap{lines[y].a, lines[y].b, q};
    }
    // The taps only go down, so the rows that show a line follow each other.
    firstRow_.assign(inH, height);
    endRow_.assign(inH, 0);
    ownRow_.assign(inH, -1);
    for (int y = height - 1; y >= 0; --y) {
      const RowTap& r = rows_[y];
      for (int n : {r.a, r.b}) firstRow_[n] = y, endRow_[n] = std::max(endRow_[n], y + 1);
      if (r.q == 0) ownRow_[r.a] = y;
    }
  }
  inW_ = inW, inH_ = inH, outW_ = width, outH_ = height;
  sameAs_.resize(inH);
}

bool SharpScaler::alone(int y) const {
  const RowTap& r = rows_[y];
  return r.q == 0 || sameAs_[r.a] == sameAs_[r.b];
}

void SharpScaler::placeLines(uint32_t* out, int pitch) {
  // A line lives in the first output row that shows it alone; a line that is only ever
  // blended with another, in a spare row of its own.
  home_.assign(inH_, nullptr);
  int spares = 0;
  for (int y = 0; y < outH_; ++y) {
    const RowTap& r = rows_[y];
    if (alone(y)) {
      if (home_[sameAs_[r.a]] == nullptr) home_[sameAs_[r.a]] = out + static_cast<ptrdiff_t>(y) * pitch;
    }
  }
  // A line in an output row is scaled again when it, or a line alike that shares the row,
  // changed: else every row showing it alone still does. A spare row is made anew each
  // time a changed row needs it.
  scaleLine_.assign(inH_, 0);
  for (int n = 0; n < inH_; ++n) scaleLine_[sameAs_[n]] |= lineChanged_[n];
  spareOf_.assign(inH_, -1);
  for (int y = 0; y < outH_; ++y) {
    if (alone(y)) continue;
    for (int n : {sameAs_[rows_[y].a], sameAs_[rows_[y].b]}) {
      if (home_[n] != nullptr) continue;  // in an output row
      if (spareOf_[n] < 0) spareOf_[n] = spares++;
      if (rowChanged(y)) scaleLine_[n] = 1;
    }
  }
  lineBuffers_.resize(static_cast<size_t>(spares) * outW_);
  for (int n = 0; n < inH_; ++n)
    if (spareOf_[n] >= 0) home_[n] = &lineBuffers_[static_cast<size_t>(spareOf_[n]) * outW_];
  rowsDone_ = 0;
}

bool SharpScaler::rowChanged(int y) const { return lineChanged_[rows_[y].a] || lineChanged_[rows_[y].b]; }

bool SharpScaler::following(const uint32_t* out, int pitch, int dots) const {
  return incremental_ && remembered_ && out == drawnInto_ && pitch == drawnPitch_ && outW_ == drawnW_ &&
         outH_ == drawnH_ && inW_ == drawnInW_ && inH_ == drawnInH_ && dots == drawnDots_;
}

template <typename Line>
void SharpScaler::compareLines(bool same, Line differs) {
  lineChanged_.resize(inH_);
  for (int n = 0; n < inH_; ++n) lineChanged_[n] = !same || differs(n);
}

void SharpScaler::remember(uint32_t* out, int pitch, int dots) {
  remembered_ = incremental_;
  drawnInto_ = out, drawnPitch_ = pitch, drawnW_ = outW_, drawnH_ = outH_, drawnInW_ = inW_, drawnInH_ = inH_;
  drawnDots_ = dots, drawnKept_ = false;
}

void SharpScaler::wrote(int y, int from, int to) {
  if (from >= to) return;
  if (writtenFrom_[y] >= writtenTo_[y]) {
    writtenFrom_[y] = from, writtenTo_[y] = to;
  } else {
    writtenFrom_[y] = std::min(writtenFrom_[y], from), writtenTo_[y] = std::max(writtenTo_[y], to);
  }
}

void SharpScaler::collectWritten() {
  // Rows written over the same columns, one after the other, are one area.
  written_.clear();
  for (int y = 0; y < outH_; ++y) {
    int from = writtenFrom_[y], to = writtenTo_[y];
    if (from >= to) continue;
    Area* last = written_.empty() ? nullptr : &written_.back();
    if (last && last->y + last->h == y && last->x == from && last->x + last->w == to) {
      ++last->h;
    } else {
      written_.push_back(Area{from, y, to - from, 1});
    }
  }
}

void SharpScaler::finishRows(int line, uint32_t* out, int pitch) {
  // Every output row whose lines are scaled across by now.
  for (; rowsDone_ < outH_; ++rowsDone_) {
    const RowTap& r = rows_[rowsDone_];
    if (std::max(r.a, r.b) > line) break;
    if (!rowChanged(rowsDone_)) continue;
    wrote(rowsDone_, 0, outW_);
    uint32_t* dst = out + static_cast<ptrdiff_t>(rowsDone_) * pitch;
    if (alone(rowsDone_)) {
      const uint32_t* src = home_[sameAs_[r.a]];
      if (src != dst) std::memcpy(dst, src, static_cast<size_t>(outW_) * 4);
    } else {
      kernels_.blendRows(home_[sameAs_[r.a]], home_[sameAs_[r.b]], dst, outW_, r.q);
    }
  }
}

void SharpScaler::scale(const Frame& in, int width, int height, std::vector<uint32_t>& out) {
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0) {
    out.clear();
    return;
  }
  out.resize(static_cast<size_t>(width) * height);
  scale(in, width, height, out.data(), width);
}

void SharpScaler::preparePicture() {
  if (pictureW_ == inW_ && pictureOutW_ == outW_) return;
  pictureW_ = inW_, pictureOutW_ = outW_;
  pixelStart_.assign(inW_ + 1, outW_);
  pixelWeight_.assign(inW_, 0);
  seamPixel_.clear();
  for (int x = outW_ - 1; x >= 0; --x) pixelStart_[columns_[x].a] = x;
  for (int p = inW_ - 1; p >= 0; --p) pixelStart_[p] = std::min(pixelStart_[p], pixelStart_[p + 1]);
  longestPixel_ = 0;
  for (int p = 0; p < inW_; ++p) longestPixel_ = std::max(longestPixel_, pixelStart_[p + 1] - pixelStart_[p]);
  // Enlarging, each pair of neighbours meets in one column at most.
  for (int x : seamColumns_) {
    pixelWeight_[columns_[x].a] = columns_[x].wb;
    seamPixel_.push_back(columns_[x].a);
  }
  blended_.resize(inW_);
  // The taps of the columns only go right, and b is a or the pixel after it: the columns
  // that read pixels from p up to q are those from readFrom_[p] up to readPast_[q].
  readFrom_.resize(inW_ + 1);
  readPast_.resize(inW_ + 1);
  for (int p = 0, x = 0; p <= inW_; ++p) {
    while (x < outW_ && columns_[x].b < p) ++x;
    readFrom_[p] = x;
  }
  for (int p = 0, x = 0; p <= inW_; ++p) {
    while (x < outW_ && columns_[x].a < p) ++x;
    readPast_[p] = x;
  }
}

void SharpScaler::frameLine(const Frame& in, int n, uint32_t* into) {
  const uint32_t* src = &in.pixels[static_cast<size_t>(n) * in.width];
  if (outW_ > inW_) {
    kernels_.pictureLine(scaling::PictureLineJob{outW_, inW_, src, pixelStart_.data(), longestPixel_, pixelWeight_.data(),
                                                 seamColumns_.data(), seamPixel_.data(),
                                                 static_cast<int>(seamColumns_.size()), blended_.data(), into});
    return;
  }
  const Tap* taps = columns_.data();
  for (int x = 0; x < outW_; ++x) into[x] = src[taps[x].a];
  for (int x : seamColumns_) into[x] = scaling::blendExact(src[taps[x].a], src[taps[x].b], taps[x].wb);
}

bool SharpScaler::readyFor(const Frame& in, int width, int height) {
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0) return false;
  if (in.pixels.size() < static_cast<size_t>(in.width) * in.height) return false;
  prepare(in.width, in.height, width, height);
  preparePicture();
  writtenFrom_.assign(outH_, 0);
  writtenTo_.assign(outH_, 0);
  return true;
}

void SharpScaler::drawLines(const Frame& in, uint32_t* out, int pitch) {
  for (int y = 0; y < in.height; ++y) {
    const uint32_t* row = &in.pixels[static_cast<size_t>(y) * in.width];
    bool same = y > 0 && std::memcmp(row, row - in.width, static_cast<size_t>(in.width) * 4) == 0;
    sameAs_[y] = same ? sameAs_[y - 1] : y;
  }
  placeLines(out, pitch);
  for (int n = 0; n < in.height; ++n) {
    if (sameAs_[n] == n && home_[n] != nullptr && scaleLine_[n]) frameLine(in, n, home_[n]);
    finishRows(n, out, pitch);
  }
}

void SharpScaler::scale(const Frame& in, int width, int height, uint32_t* out, int pitch) {
  if (!readyFor(in, width, height)) return;
  const Frame& drawn = drawnPicture_;
  const size_t rowBytes = static_cast<size_t>(in.width) * 4;
  compareLines(drawnKept_ && following(out, pitch, 0), [&](int n) {
    return std::memcmp(&in.pixels[n * rowBytes / 4], &drawn.pixels[n * rowBytes / 4], rowBytes) != 0;
  });
  drawLines(in, out, pitch);
  collectWritten();
  remember(out, pitch, 0);
  if (incremental_) drawnPicture_ = in, drawnKept_ = true;
}

void SharpScaler::scale(const Frame& in, const PictureChanges& changes, int width, int height, uint32_t* out,
                        int pitch) {
  if (!readyFor(in, width, height)) return;
  bool follow = !changes.all && following(out, pitch, 0) && within(changes, in.width);
  if (follow && fewChanges(changes, in.width)) {
    drawSpans(in, changes, out, pitch);
  } else {
    changedLines(follow, changes);
    drawLines(in, out, pitch);
  }
  collectWritten();
  remember(out, pitch, 0);
}

bool SharpScaler::fewChanges(const PictureChanges& changes, int inW) const {
  // Run by run, each changed line is scaled across and laid into its rows on its own;
  // line by line, lines alike are scaled once and the kernels run over whole rows. The
  // runs win while they are short.
  int64_t lines = 0, pixels = 0;
  int last = -1;
  for (const Run& r : changes.runs) {
    lines += r.line != last;
    last = r.line;
    pixels += r.end - r.begin;
  }
  return pixels * 2 < lines * inW;
}

bool SharpScaler::within(const PictureChanges& changes, int inW) const {
  for (const Run& r : changes.runs)
    if (r.line < 0 || r.line >= inH_ || r.begin < 0 || r.end > inW || r.begin >= r.end) return false;
  return true;
}

void SharpScaler::changedLines(bool follow, const PictureChanges& changes) {
  lineChanged_.assign(inH_, !follow);
  if (follow)
    for (const Run& r : changes.runs) lineChanged_[r.line] = 1;
}

template <typename Across>
void SharpScaler::finishSpan(int line, int from, int to, uint32_t* out, int pitch, Across across) {
  // Every row that shows the line, over those columns: a row of its own is copied from the
  // line's first (or is that), a row between two lines blended from theirs.
  const int own = ownRow_[line];
  const uint32_t* ownRow = own >= 0 ? out + static_cast<ptrdiff_t>(own) * pitch : nullptr;
  for (int y = firstRow_[line]; y < endRow_[line]; ++y) {
    const RowTap& r = rows_[y];
    uint32_t* dst = out + static_cast<ptrdiff_t>(y) * pitch;
    if (r.q == 0) {
      if (y != own) std::memcpy(dst + from, ownRow + from, static_cast<size_t>(to - from) * 4);
    } else {
      const uint32_t* a = across(r.a, 0);
      const uint32_t* b = across(r.b, 1);
      kernels_.blendRows(a + from, b + from, dst + from, to - from, r.q);
    }
    wrote(y, from, to);
  }
}

void SharpScaler::pictureSpan(const Frame& in, int line, int from, int to, uint32_t* into) {
  // A long span the whole line across with the vectors (the columns beyond it come out as
  // they were), a short one as frameLine() gives it, column by column.
  if ((to - from) * 4 > outW_) {
    frameLine(in, line, into);
    return;
  }
  const uint32_t* src = &in.pixels[static_cast<size_t>(line) * in.width];
  const Tap* taps = columns_.data();
  if (outW_ > inW_) {
    for (int x = from; x < to; ++x) {
      const Tap& t = taps[x];
      into[x] = t.wb == 0 ? src[t.a] : scaling::blendExact(src[t.a], src[t.a + 1], pixelWeight_[t.a]);
    }
  } else {
    for (int x = from; x < to; ++x) {
      const Tap& t = taps[x];
      into[x] = t.wb == 0 ? src[t.a] : scaling::blendExact(src[t.a], src[t.b], t.wb);
    }
  }
}

void SharpScaler::drawSpans(const Frame& in, const PictureChanges& changes, uint32_t* out, int pitch) {
  spanLines_.resize(static_cast<size_t>(outW_) * 2);
  for (const Run& r : changes.runs) {
    if (ownRow_[r.line] < 0) continue;
    pictureSpan(in, r.line, readFrom_[r.begin], readPast_[r.end], out + static_cast<ptrdiff_t>(ownRow_[r.line]) * pitch);
  }
  for (const Run& r : changes.runs) {
    const int from = readFrom_[r.begin], to = readPast_[r.end];
    finishSpan(r.line, from, to, out, pitch, [&](int line, int spare) -> const uint32_t* {
      if (ownRow_[line] >= 0) return out + static_cast<ptrdiff_t>(ownRow_[line]) * pitch;
      uint32_t* into = &spanLines_[static_cast<size_t>(spare) * outW_];
      pictureSpan(in, line, from, to, into);
      return into;
    });
  }
}

void SharpScaler::prepareText(const TextScan& in) {
  colouredPairs_.clear();  // a new frame: its colours may be new
  if (in.columns == textColumns_ && in.dots == textDots_ && outW_ == textW_) return;
  textColumns_ = in.columns, textDots_ = in.dots, textW_ = outW_;
  const int width = outW_, dots = in.dots;
  cellStart_.assign(in.columns + 1, width);
  crossAt_.clear();
  crossCell_.clear();
  dotA_.resize(width);
  dotB_.resize(width);
  weight_.resize(width);
  for (int x = width - 1; x >= 0; --x) {
    const Tap& t = columns_[x];
    int cell = t.a / dots;
    cellStart_[cell] = x;
    // A tap reads at most the next pixel, so at most the next cell.
    dotA_[x] = 0x100u >> (t.a % dots);
    dotB_[x] = (t.b / dots == cell ? 0x100u : 0x1000000u) >> (t.b % dots);
    weight_[x] = t.wb;
    if (t.b / dots != cell) crossAt_.push_back(x), crossCell_.push_back(cell);
  }
  // Cells that no output column starts in (only when shrinking a very wide mode) begin
  // where the next one does.
  for (int c = in.columns - 1; c >= 0; --c) cellStart_[c] = std::min(cellStart_[c], cellStart_[c + 1]);
  cellColours_.resize(static_cast<size_t>(width) * 4);
}

void SharpScaler::cellColours(const TextScan& in, const uint8_t* pairs) {
  const int width = outW_;
  uint32_t* colour = cellColours_.data();
  kernels_.cellColours(scaling::CellColoursJob{width, 0, in.columns, pairs, in.colours.data(), cellStart_.data(),
                                               weight_.data(), static_cast<int>(crossAt_.size()), crossAt_.data(),
                                               crossCell_.data(),
                                               {colour, colour + width, colour + 2 * width, colour + 3 * width}});
  colouredPairs_.assign(pairs, pairs + in.columns);
  colouredFirst_ = 0, colouredEnd_ = in.columns;
}

bool SharpScaler::readyFor(const TextScan& in, int width, int height) {
  if (width <= 0 || height <= 0 || in.columns <= 0 || in.lines <= 0) return false;
  const size_t cells = static_cast<size_t>(in.columns) * in.lines;
  if (in.lit.size() <= cells || in.pair.size() < cells) return false;  // not as scanText() makes it
  prepare(in.width(), in.lines, width, height);
  prepareText(in);
  writtenFrom_.assign(outH_, 0);
  writtenTo_.assign(outH_, 0);
  return true;
}

void SharpScaler::drawLines(const TextScan& in, uint32_t* out, int pitch) {
  const size_t columns = in.columns;
  auto pairsOf = [&](int n) { return &in.pair[n * columns]; };
  for (int y = 0; y < in.lines; ++y) {
    bool same = y > 0 && std::memcmp(&in.lit[y * columns], &in.lit[(y - 1) * columns], columns * 2) == 0 &&
                std::memcmp(pairsOf(y), pairsOf(y - 1), columns) == 0;
    sameAs_[y] = same ? sameAs_[y - 1] : y;
  }
  placeLines(out, pitch);
  groupLit_.resize(GROUP_LINES);
  groupOut_.resize(GROUP_LINES);
  for (int n = 0; n < in.lines;) {
    // The lines to scale from here that share this line's colours: mostly a row of
    // cells, whose dots the kernel then lays out together, cell by cell. (More at a time
    // than a row of cells would spread the writes over more memory than the caches hold.)
    const uint8_t* pairs = pairsOf(n);
    int lines = 0, end = n;
    for (; end < in.lines && lines < GROUP_LINES; ++end) {
      if (sameAs_[end] != end || home_[end] == nullptr || !scaleLine_[end]) continue;
      if (std::memcmp(pairsOf(end), pairs, columns) != 0) break;
      groupLit_[lines] = &in.lit[end * columns];
      groupOut_[lines++] = home_[end];
    }
    if (lines > 0) {
      if (colouredPairs_.empty() || colouredFirst_ != 0 || colouredEnd_ != in.columns ||
          std::memcmp(colouredPairs_.data(), pairs, columns) != 0)
        cellColours(in, pairs);
      const uint32_t* colour = cellColours_.data();
      kernels_.textLines(scaling::TextLinesJob{
          outW_, 0, in.columns, lines, groupLit_.data(), groupOut_.data(), cellStart_.data(), dotA_.data(),
          dotB_.data(), {colour, colour + outW_, colour + 2 * outW_, colour + 3 * outW_}});
    }
    end = std::max(end, n + 1);
    finishRows(end - 1, out, pitch);
    n = end;
  }
}

void SharpScaler::scale(const TextScan& in, int width, int height, uint32_t* out, int pitch) {
  if (!readyFor(in, width, height)) return;
  const size_t columns = in.columns;
  const TextScan& drawn = drawnScan_;
  compareLines(drawnKept_ && following(out, pitch, in.dots) &&
                   drawn.colours == in.colours,
               [&](int n) {
                 return std::memcmp(&in.lit[n * columns], &drawn.lit[n * columns], columns * 2) != 0 ||
                        std::memcmp(&in.pair[n * columns], &drawn.pair[n * columns], columns) != 0;
               });
  drawLines(in, out, pitch);
  collectWritten();
  remember(out, pitch, in.dots);
  if (incremental_) drawnScan_ = in, drawnKept_ = true;
}

void SharpScaler::scale(const TextScan& in, const PictureChanges& changes, int width, int height, uint32_t* out,
                        int pitch) {
  if (!readyFor(in, width, height)) return;
  bool follow = !changes.all && following(out, pitch, in.dots) && within(changes, in.width());
  if (follow && fewChanges(changes, in.width())) {
    drawSpans(in, changes, out, pitch);
  } else {
    changedLines(follow, changes);
    drawLines(in, out, pitch);
  }
  collectWritten();
  remember(out, pitch, in.dots);
}

void SharpScaler::textSpan(const TextScan& in, int count, const int* lines, int first, int end,
                           uint32_t* const* into) {
  // The cells from `first` up to `end` of lines that share their colours, as drawLines()
  // lays them out: their colours, then their dots, neither past the last of their columns.
  const int width = cellStart_[end];
  const size_t columns = in.columns;
  const uint8_t* pairs = &in.pair[static_cast<size_t>(lines[0]) * columns];
  uint32_t* colour = cellColours_.data();
  if (colouredPairs_.size() != columns || std::memcmp(colouredPairs_.data(), pairs, columns) != 0 ||
      first < colouredFirst_ || end > colouredEnd_) {
    // The columns that read two cells, right to left: those of these cells.
    auto byCell = [&](int below) {
      return static_cast<int>(
          std::partition_point(crossCell_.begin(), crossCell_.end(), [&](int c) { return c >= below; }) -
          crossCell_.begin());
    };
    const int crossFirst = byCell(end), crossEnd = byCell(first);
    kernels_.cellColours(scaling::CellColoursJob{width, first, end, pairs, in.colours.data(), cellStart_.data(),
                                                 weight_.data(), crossEnd - crossFirst, crossAt_.data() + crossFirst,
                                                 crossCell_.data() + crossFirst,
                                                 {colour, colour + outW_, colour + 2 * outW_, colour + 3 * outW_}});
    colouredPairs_.assign(pairs, pairs + columns);
    colouredFirst_ = first, colouredEnd_ = end;
  }
  for (int j = 0; j < count; ++j) groupLit_[j] = &in.lit[lines[j] * columns];
  kernels_.textLines(scaling::TextLinesJob{width, first, end, count, groupLit_.data(), into, cellStart_.data(),
                                           dotA_.data(), dotB_.data(),
                                           {colour, colour + outW_, colour + 2 * outW_, colour + 3 * outW_}});
}

void SharpScaler::drawSpans(const TextScan& in, const PictureChanges& changes, uint32_t* out, int pitch) {
  spanLines_.resize(static_cast<size_t>(outW_) * 2);
  groupLit_.resize(GROUP_LINES);
  groupOut_.resize(GROUP_LINES);
  groupLines_.resize(GROUP_LINES);
  // A run's cells, and the cell before them, whose seam with the first reads it.
  const int dots = in.dots;
  const size_t columns = in.columns;
  auto cellsOf = [&](const Run& r) {
    return std::pair{std::max(0, r.begin / dots - 1), std::min(in.columns, (r.end + dots - 1) / dots)};
  };
  auto pairsOf = [&](int n) { return &in.pair[n * columns]; };
  // Into their own rows, the runs of lines that follow one another with the same cells
  // and colours together (mostly a row of cells: see drawLines).
  const std::vector<Run>& runs = changes.runs;
  for (size_t i = 0; i < runs.size();) {
    if (ownRow_[runs[i].line] < 0) {
      ++i;
      continue;
    }
    auto [first, end] = cellsOf(runs[i]);
    int count = 0;
    for (; i < runs.size() && count < GROUP_LINES; ++i) {
      const Run& r = runs[i];
      if (ownRow_[r.line] < 0) continue;
      if (count > 0 && (cellsOf(r) != std::pair{first, end} || r.line == groupLines_[count - 1] ||
                        std::memcmp(pairsOf(r.line), pairsOf(groupLines_[0]), columns) != 0))
        break;
      groupLines_[count] = r.line;
      groupOut_[count++] = out + static_cast<ptrdiff_t>(ownRow_[r.line]) * pitch;
    }
    textSpan(in, count, groupLines_.data(), first, end, groupOut_.data());
  }
  for (const Run& r : runs) {
    const auto cells = cellsOf(r);
    const int first = cells.first, end = cells.second;
    finishSpan(r.line, cellStart_[first], cellStart_[end], out, pitch, [&](int line, int spare) -> const uint32_t* {
      if (ownRow_[line] >= 0) return out + static_cast<ptrdiff_t>(ownRow_[line]) * pitch;
      uint32_t* into = &spanLines_[static_cast<size_t>(spare) * outW_];
      textSpan(in, 1, &line, first, end, &into);
      return into;
    });
  }
}

}  // namespace host

#include "host/web/page_bridge.h"

#include <cstddef>
#include <fstream>
#include <iterator>

namespace {
// The report as the page reads it out of the wasm memory: library.js's ZephyReport names
// these offsets, and the asserts below keep the two in step. Doubles first, so that each
// field sits at its own alignment and the page needs no padding rules; the flags are 0 or 1.
struct PageReport {
  double keysPressed;
  double frame;
  double samplesSent;
  double framesAhead;
  double framesDropped;
  double screenChanges;
  int32_t waitingForKey;
  int32_t pictureCurrent;
  int32_t blinking;
  int32_t audioRate;
};
static_assert(offsetof(PageReport, keysPressed) == 0 && offsetof(PageReport, frame) == 8 &&
              offsetof(PageReport, samplesSent) == 16 && offsetof(PageReport, framesAhead) == 24 &&
              offsetof(PageReport, framesDropped) == 32 && offsetof(PageReport, screenChanges) == 40 &&
              offsetof(PageReport, waitingForKey) == 48 && offsetof(PageReport, pictureCurrent) == 52 &&
              offsetof(PageReport, blinking) == 56 && offsetof(PageReport, audioRate) == 60,
              "library.js's ZephyReport reads the report at these offsets");
}  // namespace

// The page's side, in library.js.
extern "C" {
double zephy_js_now();
void zephy_js_sleep(double ms);
void zephy_js_present(const uint8_t* rgba, int width, int height);
int zephy_js_audio_rate();
double zephy_js_audio_frame();
void zephy_js_play(double firstFrame, const float* samples, int count);
void zephy_js_pause_audio(int paused);
void zephy_js_report(const PageReport* report);
void zephy_js_keep_file(const char* name, const uint8_t* bytes, int size);
void zephy_js_ended(int code, const char* errors, int switchedOff);
}

namespace web {

namespace {
// ZEPHY.CFG is three bytes; anything the page keeps must fit the browser's small storage.
constexpr std::streamsize MAX_KEPT_FILE = 64 * 1024;
}  // namespace

double BrowserPage::nowMs() { return zephy_js_now(); }

void BrowserPage::sleep(double ms) { zephy_js_sleep(ms); }

void BrowserPage::present(const host::Frame& frame) {
  // The canvas wants R, G, B, A in memory order; our pixels are 0x00RRGGBB.
  rgba_.resize(frame.pixels.size() * 4);
  uint8_t* out = rgba_.data();
  for (uint32_t p : frame.pixels) {
    *out++ = static_cast<uint8_t>(p >> 16);
    *out++ = static_cast<uint8_t>(p >> 8);
    *out++ = static_cast<uint8_t>(p);
    *out++ = 0xFF;
  }
  zephy_js_present(rgba_.data(), frame.width, frame.height);
}

uint32_t BrowserPage::audioRate() {
  int rate = zephy_js_audio_rate();
  return rate > 0 ? static_cast<uint32_t>(rate) : 0;
}

int64_t BrowserPage::audioFrame() { return static_cast<int64_t>(zephy_js_audio_frame()); }

void BrowserPage::play(int64_t firstFrame, std::span<const float> samples) {
  zephy_js_play(static_cast<double>(firstFrame), samples.data(), static_cast<int>(samples.size()));
}

void BrowserPage::pauseAudio(bool paused) { zephy_js_pause_audio(paused); }

void BrowserPage::report(const HostReport& r) {
  // On the stack: the page has read it all before the call returns.
  const PageReport out{static_cast<double>(r.keysPressed), static_cast<double>(r.frame),
                       static_cast<double>(r.samplesSent), static_cast<double>(r.framesAhead),
                       static_cast<double>(r.framesDropped), static_cast<double>(r.screenChanges),
                       r.waitingForKey, r.pictureCurrent,
                       r.blinking, static_cast<int32_t>(r.audioRate)};
  zephy_js_report(&out);
}

void BrowserPage::keepFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(MAX_KEPT_FILE) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::streamsize got = in.gcount();
  if (got > MAX_KEPT_FILE) return;
  zephy_js_keep_file(path.filename().c_str(), bytes.data(), static_cast<int>(got));
}

void BrowserPage::ended(int code, const std::string& errors, bool switchedOff) {
  zephy_js_ended(code, errors.c_str(), switchedOff);
}

}  // namespace web

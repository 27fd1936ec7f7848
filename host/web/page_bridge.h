// The page as the web host sees it, in the browser: the page's script (page.js), reached
// through the functions of library.js.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "host/web/page.h"

namespace web {

class BrowserPage : public Page {
 public:
  double nowMs() override;
  void sleep(double ms) override;
  void present(const host::Frame& frame) override;
  uint32_t audioRate() override;
  int64_t audioFrame() override;
  void play(int64_t firstFrame, std::span<const float> samples) override;
  void pauseAudio(bool paused) override;
  void report(const HostReport& report) override;

  // Keeps a file the magazine wrote in the browser's storage, where the page puts it back
  // into the emulated PC's folder on the next visit.
  void keepFile(const std::filesystem::path& path);

  // The program has ended: with its exit code and what it wrote to standard error, or
  // switched off as the page went away.
  void ended(int code, const std::string& errors, bool switchedOff);

 private:
  std::vector<uint8_t> rgba_;
};

}  // namespace web

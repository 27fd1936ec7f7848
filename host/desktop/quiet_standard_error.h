// Keeps a library's own words off standard error for a scope: the probes for a display or
// a sound device print their findings there (Wayland's "XDG_RUNTIME_DIR is invalid or not
// set", ALSA's screenful) although the window says what matters in its own words after.
// Only while one thread runs: the descriptor is the process's.
#pragma once
#include <fcntl.h>
#include <unistd.h>

namespace desktop {

class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(2)) {
    int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace desktop

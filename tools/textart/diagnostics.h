// What a reader of text-mode art has to say about its input: refusals (a SourceError, thrown
// where the fault is found) and warnings, each naming the file and, where there is one, the
// line.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace textart {

// "FILE:LINE: message", or "FILE: message" when there is no line to name.
std::string located(const std::string& file, int line, const std::string& message);

class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(located(file, line, message)) {}
  explicit SourceError(const std::string& message) : std::runtime_error(message) {}
};

struct Diagnostics {
  std::vector<std::string> warnings;
  std::vector<std::string> errors;

  void warn(const std::string& file, int line, const std::string& message) {
    warnings.push_back(located(file, line, message));
  }
  void refuse(const SourceError& e) { errors.emplace_back(e.what()); }
};

}  // namespace textart

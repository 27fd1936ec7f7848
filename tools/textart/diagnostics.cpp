/*
 * Builds the message prefix; a line of 0 or less leaves the number out.
 */
#include "tools/textart/diagnostics.h"

namespace textart {

std::string located(const std::string& file, int line, const std::string& message) {
  if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
  return file + ": " + message;
}

}  // namespace textart

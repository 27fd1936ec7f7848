// Small fixtures that the art readers' tests make for themselves: byte strings, SAUCE records
// and a scratch folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace textart::testing {

using Bytes = std::vector<uint8_t>;

// Table cases print as their names in test listings rather than as raw bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

inline Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string textOf(std::span<const uint8_t> b) { return std::string(b.begin(), b.end()); }

// A 128-byte SAUCE record (with the 1Ah that precedes it) for art of this kind.
inline std::string sauceRecord(uint8_t dataType, uint8_t fileType, uint16_t width, uint8_t flags,
                               int commentLines = 0, uint16_t lines = 0) {
  std::string out = "\x1A";
  if (commentLines > 0) out += "COMNT" + std::string(64 * commentLines, 'c');
  std::string r = "SAUCE00";
  r += std::string(35, ' ') + std::string(20, ' ') + std::string(20, ' ') + "20240101";
  r += std::string(4, '\0');
  r += static_cast<char>(dataType);
  r += static_cast<char>(fileType);
  r += static_cast<char>(width & 0xFF);
  r += static_cast<char>(width >> 8);
  r += static_cast<char>(lines & 0xFF);
  r += static_cast<char>(lines >> 8);
  r += std::string(4, '\0');
  r += static_cast<char>(commentLines);
  r += static_cast<char>(flags);
  r += std::string(22, '\0');
  return out + r;
}

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "zephy-textart-") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests have slashes in their names
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void write(const std::string& name, std::string_view text) const { write(name, bytesOf(text)); }
  Bytes read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace textart::testing

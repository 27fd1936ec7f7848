// Runs zephy-headless in a folder of its own, as a reader would start the magazine there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;
  std::string screen;  // what --screen wrote
  std::string errors;  // the program's standard error
};

// A folder holding a ZEPHY.EXE whose nine sections have two articles each.
class Folder {
 public:
  Folder();
  ~Folder();
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Writes ZEPHY.EXE: a stand-in program whose issue stamp points behind it, then an issue
  // of nine sections holding `counts[k]` one-line plain-text articles each.
  void writeIssue(const std::vector<int>& counts) const;

  // The same with articles of the test's making, section by section; the file ends with the
  // last article's data.
  struct Article {
    std::string title;
    uint8_t type = 0;
    uint16_t lines = 1;
    std::string data;
  };
  void writeArticles(const std::vector<std::vector<Article>>& sections) const;

  // `arguments` go after the --screen option; the keys are one --keys item list.
  Run headless(const std::string& keys, const std::vector<std::string>& arguments = {}) const;

 private:
  std::filesystem::path path_;
};

// The rows of a --screen dump, so tests can look for text on a given row.
std::vector<std::string> rows(const std::string& screen);
bool shows(const std::string& screen, const std::string& text);
// The `length` cells of a row from `column` on (plain ASCII cells compare as text).
std::string textAt(const std::string& screen, int row, int column, int length);
// Which design's section menu the screen shows (0..4), by where its first label stands; -1
// when none.
int designShown(const std::string& screen);

}  // namespace e2e

/*
 * Runs the built headless program in a temporary directory of its own and reads back what it
 * leaves there. The constructor writes a default issue, which a test may replace, along with other
 * files, before a run. A run goes through the shell; its screen and error text pass through two
 * files and come back with the exit status. The free functions then look up text in that screen by
 * row and character cell.
 */
#include "headless_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include "content/index/issue_stamp.h"
#include "ui/designs/design_layout.h"

namespace e2e {

namespace {
// Tells apart the folders of one process, as the process id does for test processes running side
// by side.
std::atomic<int> counter{0};

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

Folder::Folder() {
  path_ = std::filesystem::temp_directory_path() /
          ("zephy-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  writeIssue({2, 2, 2, 2, 2, 2, 2, 2, 2});
}

// The owner's permissions are added back first, since remove_all could not empty a subdirectory
// that a test had locked.
Folder::~Folder() {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void Folder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Folder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Counts {2, 1} give Article 0.0, 0.1 and 1.0. The title is also the article's only line, so the
// screen tells which one was opened.
void Folder::writeIssue(const std::vector<int>& counts) const {
  std::vector<std::vector<Article>> sections(counts.size());
  for (size_t k = 0; k < counts.size(); ++k)
    for (int i = 0; i < counts[k]; ++i) {
      std::string title = "Article " + std::to_string(k) + "." + std::to_string(i);
      std::string line(80, '\0');
      line.replace(0, title.size(), title);
      sections[k].push_back({title, 0, 1, line});
    }
  writeArticles(sections);
}

// The file is a 256-byte program part, then for each section a 16-bit count and its 87-byte
// entries, then the data of all articles. Line count and type are written as given, unchecked
// against the data, so tests can build damaged articles.
void Folder::writeArticles(const std::vector<std::vector<Article>>& sections) const {
  constexpr uint32_t programSize = 256;
  std::string file(reinterpret_cast<const char*>(ISSUE_STAMP_MARKER), ISSUE_STAMP_MARKER_SIZE);
  // Low byte first: 256 is written as 0, 1, 0, 0.
  for (int i = 0; i < 4; ++i) file += static_cast<char>(programSize >> (8 * i));
  file.resize(programSize, '\0');
  std::string data;
  for (const auto& section : sections) {
    file += static_cast<char>(section.size() & 0xFF);
    file += static_cast<char>((section.size() >> 8) & 0xFF);
    for (const Article& a : section) {
      std::string entry(87, '\0');
      entry.replace(0, std::min<size_t>(a.title.size(), 40), a.title.substr(0, 40));
      entry.replace(40, 9, "The staff");
      // Counted from the start of the article data, not of the file: the first article has offset
      // 0.
      uint32_t offset = static_cast<uint32_t>(data.size());
      for (int b = 0; b < 4; ++b) entry[80 + b] = static_cast<char>(offset >> (8 * b));
      entry[84] = static_cast<char>(a.lines & 0xFF);
      entry[85] = static_cast<char>(a.lines >> 8);
      entry[86] = static_cast<char>(a.type);
      file += entry;
      data += a.data;
    }
  }
  write("ZEPHY.EXE", file + data);
}

bool Folder::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

Run Folder::headless(const std::string& keys, const std::vector<std::string>& arguments) const {
  std::string command = "cd " + quote(path_.string()) + " && " + quote(ZEPHY_HEADLESS) + " --keys " + quote(keys) +
                        " --screen .screen.txt";
  for (const auto& a : arguments) command += " " + quote(a);
  command += " 2>.stderr.txt";
  Run run;
  int raw = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally, so it matches no real exit status.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.screen = read(".screen.txt");
  run.errors = read(".stderr.txt");
  // Removed so that a later run that writes no screen reads as empty, not as this run's screen.
  std::filesystem::remove(path_ / ".screen.txt");
  std::filesystem::remove(path_ / ".stderr.txt");
  return run;
}

std::vector<std::string> rows(const std::string& screen) {
  std::vector<std::string> out;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

std::string textAt(const std::string& screen, int row, int column, int length) {
  auto lines = rows(screen);
  if (row < 0 || row >= static_cast<int>(lines.size())) return {};
  // One cell is one UTF-8 character: step over continuation bytes.
  const std::string& line = lines[row];
  std::string out;
  // Starts before the first cell, so the first character's lead byte makes it 0. A three-byte
  // character counts once and is copied whole; a row that ends early gives a shorter text.
  int cell = -1;
  for (size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++cell;
    if (cell >= column + length) break;
    if (cell >= column) out += line[i];
  }
  return out;
}

// The first design that matches wins; -1 means that no design's first label is in its place.
int designShown(const std::string& screen) {
  // Known by its first menu label, where that design's layout puts it.
  int d = 0;
  for (const DesignLayout& layout : DESIGN_LAYOUTS) {
    const MenuItem& p = layout.menuItems[0];
    if (textAt(screen, p.y, p.x, static_cast<int>(std::string(p.label).size())) == p.label) return d;
    ++d;
  }
  return -1;
}

}  // namespace e2e

#include "tools/textart/sauce.h"

#include <cstring>

namespace textart {

namespace {

uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

SaucedArt splitSauce(std::span<const uint8_t> file) {
  SaucedArt out{file, std::nullopt};
  if (file.size() < SAUCE_RECORD_SIZE) return out;
  const uint8_t* r = file.data() + file.size() - SAUCE_RECORD_SIZE;
  if (std::memcmp(r, "SAUCE", 5) != 0) return out;

  Sauce s;
  s.dataType = r[94];
  s.fileType = r[95];
  s.tInfo1 = word(r + 96);
  s.tInfo2 = word(r + 98);
  s.flags = r[105];
  out.sauce = s;

  size_t end = file.size() - SAUCE_RECORD_SIZE;
  // A comment block of N lines of 64 bytes, headed by "COMNT", may stand before the record.
  size_t comments = r[104];
  size_t block = 5 + 64 * comments;
  if (comments > 0 && end >= block && std::memcmp(file.data() + end - block, "COMNT", 5) == 0) end -= block;
  if (end > 0 && file[end - 1] == 0x1A) --end;  // the end-of-file mark before the metadata
  out.art = file.first(end);
  return out;
}

}  // namespace textart

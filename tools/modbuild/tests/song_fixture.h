// A small song that the tests build and pick apart, and helpers to read its bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/modbuild/song.h"

namespace modbuild::testing {

// Two instruments (a looped tone and a one-shot drum), two patterns, three positions.
inline const char* const SMALL_SONG = R"(title Test Song ; a comment
instrument 1 Tone
  osc square
  pitch A4
  attack 5ms
  decay 50ms
  sustain 0.5
  loop 100ms
  volume 48
end
instrument 3 "Drum"
  osc sine pitch=120 to=50 glide=20ms
  length 100ms
  decay 90ms
end
pattern verse
C-1 01 C20 | --- .. ... | B-3 03 ... | C#2 01 F03
--- .. ... | --- .. ... | --- .. A01 | --- .. ...
end
pattern unused
--- .. ...
end
pattern chorus
--- .. ... | --- .. 000 | --- .. ... | A-2 03 B00
end
order verse chorus
order verse
)";

inline std::vector<uint8_t> buildText(const std::string& text) {
  return buildModule(parseSong(text, "song.txt"));
}

inline unsigned word(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) << 8 | b.at(at + 1);
}

inline size_t sampleHeader(int slot) { return 20 + static_cast<size_t>(slot - 1) * 30; }

}  // namespace modbuild::testing

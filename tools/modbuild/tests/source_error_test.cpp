// Malformed sources are refused with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include "tools/modbuild/tests/song_fixture.h"

namespace modbuild::testing {
namespace {

// A valid song with `rows` as its one pattern; the first row is on line 6.
std::string withRows(const std::string& rows, const std::string& order = "order main") {
  return "title T\ninstrument 1 A\n  osc saw\nend\npattern main\n" + rows + "end\n" + order + "\n";
}

std::string emptyRows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += "---\n";
  return rows;
}

struct BadSource {
  // Also becomes the name of the test, with other characters turned to underscores, so two cases
  // must still differ after that.
  const char* what;
  std::string text;
  int line;
  const char* message;  // a part of the message
};

class Refusal : public ::testing::TestWithParam<BadSource> {};

TEST_P(Refusal, NamesTheLine) {
  const BadSource& bad = GetParam();
  try {
    buildText(bad.text);
    // Reached when the build raised nothing. FAIL returns from the test; an exception of another
    // type is not caught below and fails the test through GoogleTest.
    FAIL() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_EQ(e.line(), bad.line) << e.what();
    std::string what = e.what();
    EXPECT_EQ(what.rfind("song.txt:" + std::to_string(bad.line) + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(bad.message), std::string::npos) << what;
  }
}

const BadSource BAD_SOURCES[] = {
    {"unknown note", withRows("C-2 01 ...\nH-2 01 ...\n"), 7, "unknown note 'H-2'"},
    {"note out of range", withRows("C-4 01 ...\n"), 6, "outside C-1 .. B-3"},
    {"instrument number 0", withRows("C-2 00 ...\n"), 6, "bad instrument number '00'"},
    {"instrument number 32", withRows("C-2 32 ...\n"), 6, "bad instrument number '32'"},
    {"instrument not defined", withRows("--- .. ...\nC-2 05 ...\n"), 7,
     "instrument 5, which is not defined"},
    {"five channels", withRows("--- | --- | --- | --- | C-2 01 ...\n"), 6,
     "the row has 5 channels"},
    {"missing pattern", withRows("C-2 01 ...\n", "order main\norder bridge"), 9,
     "pattern 'bridge', which is not defined"},
    {"bad effect digits", withRows("C-2 01 CXX\n"), 6, "bad effect 'CXX'"},
    {"effect not used", withRows("C-2 01 820\n"), 6, "effect 820"},
    {"extended effect not used", withRows("C-2 01 E51\n"), 6, "effect E51"},
    {"porta and slide both ways", withRows("C-2 01 512\n"), 6, "slides both ways"},
    {"vibrato and slide both ways", withRows("C-2 01 6F1\n"), 6, "slides both ways"},
    {"tempo", withRows("--- .. F7D\n"), 6, "speed F7D"},
    {"volume above 64", withRows("--- .. C41\n"), 6, "above 64"},
    {"jump past the end", withRows("--- .. B05\n"), 6, "position jump B05"},
    {"too many rows", withRows(emptyRows(65)), 70, "more than 64 rows"},
    {"full last row", withRows("--- .. A01 | --- .. A01 | --- .. A01 | --- .. A01\n"), 6,
     "no free effect"},
    {"unknown setting", "title T\ninstrument 1 A\n  wobble 3\nend\n", 3,
     "unknown instrument setting 'wobble'"},
    {"unknown wave", "title T\ninstrument 1 A\n  osc kazoo\nend\n", 3, "unknown waveform 'kazoo'"},
    {"time without unit", "title T\ninstrument 1 A\n  length 200\nend\n", 3, "needs a unit"},
    {"sample too long",
     "title T\ninstrument 1 A\n  length 8s\nend\npattern p\nC-2 01\nend\norder p\n", 2,
     "longer than 65534"},
    {"instrument twice", "title T\ninstrument 1 A\nend\ninstrument 1 B\nend\n", 4,
     "already defined on line 2"},
    {"instrument slot 40", "title T\ninstrument 40 A\nend\n", 2, "bad instrument number '40'"},
    {"unclosed pattern", "title T\npattern p\nC-2 .. ...\n", 2, "has no 'end'"},
    {"title too long", "title This title is far too long\n", 1, "a MOD title holds 20"},
    {"no title", "order p\n", 1, "no title"},
    {"stray line", "title T\nbpm 120\n", 2, "unknown line 'bpm'"},
    {"binary junk", std::string("title T\n\x01\xff\n", 11), 2, "printable ASCII"},
    {"no order", "title T\npattern p\n---\nend\n", 1, "no order line"},
};

INSTANTIATE_TEST_SUITE_P(BadSources, Refusal, ::testing::ValuesIn(BAD_SOURCES),
                         [](const ::testing::TestParamInfo<BadSource>& info) {
                           // GoogleTest takes letters, digits and underscores in these names:
                           // "instrument slot 40" becomes "instrument_slot_40".
                           std::string name;
                           for (char c : std::string(info.param.what))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace modbuild::testing

// zephy-modbuild's view of a song: what the text source says (instruments as synthesis
// settings, patterns as rows of cells, the order list), and the calls that read a source
// and turn it into the bytes of a 4-channel MOD file.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace modbuild {

constexpr int CHANNELS = 4;
constexpr int ROWS_PER_PATTERN = 64;
constexpr int SAMPLE_SLOTS = 31;
constexpr int MAX_ORDER = 128;
// The magazine keeps at most 64 patterns in memory; a song needing more is refused here
// rather than by the reader's machine.
constexpr int MAX_PATTERNS = 64;
constexpr int TITLE_LENGTH = 20;
constexpr int SAMPLE_NAME_LENGTH = 22;
constexpr size_t HEADER_SIZE = 1084;
constexpr size_t PATTERN_SIZE = ROWS_PER_PATTERN * CHANNELS * 4;
// One sample must stay inside one 64 KB block of the player's memory.
constexpr size_t MAX_SAMPLE_BYTES = 65'534;
// The rate a sample plays at on note C-2 (period 428 of the PAL clock): every sample is
// synthesised at this rate, so its pitch at C-2 is the pitch it was made with.
constexpr double RATE_AT_C2 = 7'093'789.2 / (2.0 * 428.0);

// "FILE:LINE: message", the form every refusal takes.
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// --- notes and periods ------------------------------------------------------------------

constexpr int NOTE_COUNT = 36;  // C-1 .. B-3

// The ProTracker period for finetune 0; note 0 is C-1, note 35 is B-3.
uint16_t periodOf(int note);
// "C-2", "F#3" -> 0..35; nullopt for anything else.
std::optional<int> parseTrackerNote(std::string_view text);
// A pitch such as "A4", "C#3" or "Eb2" (scientific names, A4 = 440 Hz) -> Hz.
std::optional<double> parseScientificNote(std::string_view text);

// --- instruments ------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

struct Oscillator {
  Wave wave = Wave::Sine;
  double level = 1.0;
  double ratio = 1.0;                  // of the instrument's pitch, when no pitch is given
  std::optional<double> pitchHz;       // an absolute pitch at C-2
  double width = 0.5;                  // pulse duty cycle, 0.05 .. 0.95
  std::optional<double> sweepToHz;     // the pitch glides towards this ...
  double glideSeconds = 0.03;          // ... with this time constant
  std::optional<double> decaySeconds;  // this layer alone fades to nothing in this time
  std::optional<double> lowpassHz;     // per-layer gentle filters (two one-pole stages)
  std::optional<double> highpassHz;
};

struct Instrument {
  int number = 0;  // 1..31
  int line = 0;    // where its block starts, for messages
  std::string name;
  double pitchHz = 261.6255653;  // the pitch heard on C-2 (C4 unless told)
  std::vector<Oscillator> oscillators;
  double lengthSeconds = 0.25;        // one-shot length
  std::optional<double> loopSeconds;  // a sustain loop of about this length
  double attackSeconds = 0.0;
  double decaySeconds = 0.0;
  double sustainLevel = 1.0;
  double releaseSeconds = 0.004;  // one-shot fade at the end, against a click
  int volume = 64;
  std::optional<double> lowpassHz;
  std::optional<double> lowpassEndHz;  // the cutoff moves towards this ...
  double lowpassSeconds = 0.1;         // ... over this time
  double resonance = 0.0;              // 0 .. 0.9
  std::optional<double> highpassHz;
  int crushBits = 0;   // 0: off, else 1..8 bits of amplitude
  double drive = 1.0;  // soft saturation gain
  double detuneCents = 0.0;
  std::optional<int> topNote;  // overrides the highest note found in the patterns
};

// --- patterns and the song --------------------------------------------------------------

struct Cell {
  int note = -1;       // -1: none, else 0..35
  int instrument = 0;  // 0: none, else 1..31
  int effect = 0;
  int parameter = 0;
  bool hasEffect = false;  // written as something other than "..."
};

struct Row {
  std::array<Cell, CHANNELS> cells{};
  int line = 0;
};

struct Pattern {
  std::string name;
  int line = 0;
  std::vector<Row> rows;
};

struct OrderEntry {
  std::string pattern;
  int line = 0;
};

struct SongSource {
  std::string file;
  std::string title;
  std::vector<Instrument> instruments;  // in the order written
  std::vector<Pattern> patterns;
  std::vector<OrderEntry> order;
};

// Reads a song source; throws SourceError naming the file and line of the first fault.
SongSource parseSong(std::string_view text, const std::string& file);

// --- synthesis --------------------------------------------------------------------------

struct SampleData {
  std::vector<int8_t> bytes;  // even length
  size_t loopStart = 0;       // bytes; loopLength 0 means one-shot
  size_t loopLength = 0;
  double worstCents = 0;  // how far a loop moved the furthest main pitch
};

// Renders an instrument whose highest note played is topNote (0..35 plus any arpeggio).
// Everything above about 3.5 kHz at that note is filtered out, as the magazine mixes at
// 8 kHz.
SampleData synthesise(const Instrument& instrument, int topNote);

// --- the MOD file -----------------------------------------------------------------------

std::array<uint8_t, 4> packCell(const Cell& cell);

struct BuildSummary {
  int patterns = 0;
  int positions = 0;
  int samples = 0;
  size_t sampleBytes = 0;
  size_t fileBytes = 0;
  std::vector<std::string> warnings;
};

// The whole MOD file. Throws SourceError for faults that only the whole song shows (an
// order entry naming no pattern, an instrument played but never defined ...).
std::vector<uint8_t> buildModule(const SongSource& song, BuildSummary* summary = nullptr);

}  // namespace modbuild

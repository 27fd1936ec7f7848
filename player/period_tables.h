// The two tables of the sequencer: the tracker's periods for every finetune, and the
// half sine that vibrato and tremolo swing by.
#pragma once
#include <array>
#include <cstdint>

constexpr int PERIOD_ROW_LENGTH = 36;  // three octaves, lowest note first
constexpr int FINETUNE_ROWS = 16;      // rows 0..7: finetune +0..+7, rows 8..15: -8..-1
constexpr uint16_t PERIOD_MIN = 113;
constexpr uint16_t PERIOD_MAX = 856;

// Row r + 1 follows row r in one array: the arpeggio runs on from one row into the next.
extern const std::array<uint16_t, FINETUNE_ROWS * PERIOD_ROW_LENGTH> PERIOD_TABLE;
extern const std::array<uint8_t, 32> VIBRATO_TABLE;

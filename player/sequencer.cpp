/*
 * Plays the song tick by tick. sequencerTick counts ticks up to the speed; between rows it carries
 * on each channel's effect, and when the count is full it reads the next row's four cells. A cell
 * changes its Channel, which remembers, and through it the Voice that the mixer plays. Jumps leave
 * breakRow and a pending flag, acted on only after all four channels have played. Since the voices
 * are written directly, they must be settled before a tick.
 */
#include "player/sequencer.h"

#include <algorithm>

#include "platform/pc.h"
#include "player/module_header.h"
#include "player/period_tables.h"
#include "player/player_state.h"

namespace {

constexpr uint16_t ROW_BYTES = 16;
constexpr uint16_t PATTERN_BYTES = 64 * ROW_BYTES;
constexpr uint8_t CELL_BYTES = 4;

enum Effect : uint8_t {
  ARPEGGIO = 0x0, PORTA_UP = 0x1, PORTA_DOWN = 0x2, TONE_PORTA = 0x3, VIBRATO = 0x4,
  TONE_PORTA_VOLUME_SLIDE = 0x5, VIBRATO_VOLUME_SLIDE = 0x6, TREMOLO = 0x7, SAMPLE_OFFSET = 0x9,
  VOLUME_SLIDE = 0xA, POSITION_JUMP = 0xB, SET_VOLUME = 0xC, PATTERN_BREAK = 0xD, EXTENDED = 0xE,
  SET_SPEED = 0xF,
};

enum ExtendedEffect : uint8_t {
  FINE_PORTA_UP = 0x1, FINE_PORTA_DOWN = 0x2, GLISSANDO = 0x3, VIBRATO_WAVEFORM = 0x4,
  SET_FINETUNE = 0x5, PATTERN_LOOP = 0x6, TREMOLO_WAVEFORM = 0x7, RETRIGGER = 0x9,
  FINE_VOLUME_UP = 0xA, FINE_VOLUME_DOWN = 0xB, NOTE_CUT = 0xC, NOTE_DELAY = 0xD,
  PATTERN_DELAY = 0xE,
};

uint8_t effectOf(const Channel& c) { return c.command & 0x0F; }
uint8_t highNibble(uint8_t v) { return v >> 4; }
uint8_t lowNibble(uint8_t v) { return v & 0x0F; }

// The voice's index is the channel's place in player.channels, so c must refer into that array and
// never to a copy.
Voice& voiceOf(const Channel& c) {
  return player.state.voices[static_cast<size_t>(&c - player.channels.data())];
}

uint16_t periodAt(uint8_t finetuneRow, uint8_t index) {
  return PERIOD_TABLE[(finetuneRow & 0x0F) * PERIOD_ROW_LENGTH + index];
}

// Changes only the voice, not c.period, so vibrato, arpeggio and glissando can bend the pitch and
// refreshStep can undo it. A period of 0 gives step 0, which avoids the division and holds the
// voice in place.
void setStep(Channel& c, uint16_t period) {
  // A quotient above 16 bits needs a period below 2; it keeps its low 16 bits.
  voiceOf(c).step = period == 0 ? 0 : static_cast<uint16_t>(player.state.periodStepConstant / period);
}

void refreshStep(Channel& c) { setStep(c, c.period); }

// Full volume stays below 64: 64 x 255 >> 8 is 63.
void setVoiceVolume(Channel& c, uint8_t volume) {
  voiceOf(c).volume = static_cast<uint8_t>((volume * c.masterVolume) >> 8);
}

// Leaves the volume alone, as it belongs to takeSample and the volume effects. The loader's limit
// of 32,767 words keeps the end, at most 65,534, within 16 bits.
void startVoice(Channel& c) {
  Voice& v = voiceOf(c);
  v.segment = c.sampleSegment;
  v.position = 0;
  v.end = static_cast<uint16_t>(2 * c.sampleLength);
  v.loopStart = c.loopStartBytes;
  v.loopEnd = c.loopEndBytes;
  refreshStep(c);
}

// --- slides and oscillators --------------------------------------------------------------

void portamentoUp(Channel& c, uint8_t amount) {
  // E1y passes its whole parameter, and the mask cuts off the effect number: 0x13 becomes 3. The
  // mask is put back at once, so that the next ordinary slide uses all eight bits.
  uint8_t a = amount & player.sequencer.fineSlideMask;
  player.sequencer.fineSlideMask = 0xFF;
  c.period = static_cast<uint16_t>(c.period - a);
  if ((c.period & 0x0FFF) < PERIOD_MIN) c.period = static_cast<uint16_t>((c.period & 0xF000) | PERIOD_MIN);
  setStep(c, c.period & 0x0FFF);
}

// A falling pitch is a growing period: 850 slid by 10 would be 860 and is held at 856.
void portamentoDown(Channel& c, uint8_t amount) {
  uint8_t a = amount & player.sequencer.fineSlideMask;
  player.sequencer.fineSlideMask = 0xFF;
  c.period = static_cast<uint16_t>(c.period + a);
  if ((c.period & 0x0FFF) >= PERIOD_MAX) c.period = static_cast<uint16_t>((c.period & 0xF000) | PERIOD_MAX);
  setStep(c, c.period & 0x0FFF);
}

void setPortaTarget(Channel& c, uint16_t notePeriod) {
  uint8_t i = findPeriodIndex(c.finetune, notePeriod);
  // Rows 8..15 are tuned flat and so have longer periods; the search for the untuned period stops
  // one note late there, and this steps back to it.
  if (c.finetune >= 8 && i > 0) --i;
  c.portaTarget = periodAt(c.finetune, i);
  c.portaDirection = 0;
  // Already on the note: a target of 0 means that there is nothing to slide to.
  if (c.portaTarget == c.period) {
    c.portaTarget = 0;
  } else if (c.portaTarget < c.period) {
    c.portaDirection = 1;
  }
}

void slideToTarget(Channel& c) {
  if (c.portaTarget == 0) return;
  if (c.portaDirection == 0) {
    c.period = static_cast<uint16_t>(c.period + c.portaSpeed);
    if (static_cast<int16_t>(c.period) >= static_cast<int16_t>(c.portaTarget)) {
      c.period = c.portaTarget;
      c.portaTarget = 0;
    }
  } else {
    c.period = static_cast<uint16_t>(c.period - c.portaSpeed);
    // Compared as signed, so that a slide below zero counts as past the target: 120 - 200 wraps to
    // 65,456, which reads as -80.
    if (static_cast<int16_t>(c.period) <= static_cast<int16_t>(c.portaTarget)) {
      c.period = c.portaTarget;
      c.portaTarget = 0;
    }
  }
  // With glissando on, the ear hears whole notes from the table while c.period itself goes on
  // sliding smoothly.
  if (lowNibble(c.glissando) != 0) {
    setStep(c, periodAt(c.finetune, findPeriodIndex(c.finetune, c.period)));
  } else {
    refreshStep(c);
  }
}

// The swing of vibrato and tremolo at a phase, 0..255, by the waveform's two low bits.
uint8_t waveValue(uint8_t waveform, uint8_t phase) {
  // Both halves of the cycle run through the same 32 entries; the callers add the swing below
  // phase 128 and subtract it from there on.
  uint8_t i = (phase >> 2) & 31;
  switch (waveform & 3) {
    case 0: return VIBRATO_TABLE[i];
    // With the callers' sign this is a ramp: 0 up to +248 in the first half, then -255 up to -7.
    case 1: return phase < 128 ? static_cast<uint8_t>(i * 8) : static_cast<uint8_t>(255 - i * 8);
    default: return 255;
  }
}

// Depth 4 at a wave value of 255 moves the period by 1020 >> 7 = 7. The phase wraps at 256, so
// speed 8 adds 32 a tick and completes a cycle in eight ticks.
void vibratoStep(Channel& c) {
  uint8_t phase = c.vibratoPosition;
  uint16_t d = static_cast<uint16_t>((lowNibble(c.vibratoCommand) * waveValue(c.waveControl, phase)) >> 7);
  setStep(c, static_cast<uint16_t>(phase < 128 ? c.period + d : c.period - d));
  c.vibratoPosition = static_cast<uint8_t>(phase + 4 * highNibble(c.vibratoCommand));
}

// Swings around c.volume without changing it. The shift is one less than vibrato's, so depth 4 at
// 255 gives 15.
void tremolo(Channel& c) {
  uint8_t phase = c.tremoloPosition;
  int d = (lowNibble(c.tremoloCommand) * waveValue(highNibble(c.waveControl), phase)) >> 6;
  int w = phase < 128 ? c.volume + d : c.volume - d;
  setVoiceVolume(c, static_cast<uint8_t>(std::clamp(w, 0, 64)));
  c.tremoloPosition = static_cast<uint8_t>(phase + 4 * highNibble(c.tremoloCommand));
}

// The upper nibble wins when both are set: 0x4F raises by 4.
void volumeSlide(Channel& c, uint8_t xy) {
  if (highNibble(xy) != 0) {
    c.volume = static_cast<uint8_t>(std::min(c.volume + highNibble(xy), 64));
  } else {
    c.volume = static_cast<uint8_t>(std::max(c.volume - lowNibble(xy), 0));
  }
  setVoiceVolume(c, c.volume);
}

// Cycles by tick through the note itself, the note raised by the upper nibble and the note raised
// by the lower: 0x47 plays +0, +4, +7 semitones. When the period lies below the whole row, the
// loop finds nothing and the step stays as it was.
void arpeggio(Channel& c) {
  uint8_t k = player.sequencer.tick % 3;
  if (k == 0) {
    refreshStep(c);
    return;
  }
  uint8_t n = k == 1 ? highNibble(c.parameter) : lowNibble(c.parameter);
  int rowStart = (c.finetune & 0x0F) * PERIOD_ROW_LENGTH;
  for (int i = 0; i < PERIOD_ROW_LENGTH; ++i) {
    if (PERIOD_TABLE[rowStart + i] <= c.period) {
      // Past a row's end the count runs into the next row, as the table lies in one
      // piece; past the table's end it holds the last entry rather than read beyond it.
      size_t at = std::min<size_t>(rowStart + i + n, PERIOD_TABLE.size() - 1);
      setStep(c, PERIOD_TABLE[at]);
      return;
    }
  }
}

// --- effects ----------------------------------------------------------------------------

void extendedEffect(Channel& c) {
  uint8_t y = lowNibble(c.parameter);
  uint8_t tick = player.sequencer.tick;
  switch (highNibble(c.parameter)) {
    case FINE_PORTA_UP:
      if (tick == 0) {
        player.sequencer.fineSlideMask = 0x0F;
        portamentoUp(c, c.parameter);
      }
      break;
    case FINE_PORTA_DOWN:
      if (tick == 0) {
        player.sequencer.fineSlideMask = 0x0F;
        portamentoDown(c, c.parameter);
      }
      break;
    case GLISSANDO: c.glissando = y; break;
    case VIBRATO_WAVEFORM: c.waveControl = static_cast<uint8_t>((c.waveControl & 0xF0) | y); break;
    case SET_FINETUNE: c.finetune = y; break;
    case PATTERN_LOOP:
      // Counts once per row, though this function runs on every tick. E60 marks the row; E62 then
      // jumps with the count at 2, again at 1, and passes at 0, so the section plays three times
      // and the count is ready for another loop. Each channel keeps its own mark and count.
      if (tick != 0) break;
      if (y == 0) {
        c.loopRow = static_cast<uint8_t>(player.sequencer.rowOffset / ROW_BYTES);
      } else {
        bool jump;
        if (c.loopCount == 0) {
          c.loopCount = y;
          jump = true;
        } else {
          --c.loopCount;
          jump = c.loopCount != 0;
        }
        if (jump) {
          player.sequencer.breakRow = c.loopRow;
          player.sequencer.loopJumpPending = true;
        }
      }
      break;
    case TREMOLO_WAVEFORM: c.waveControl = static_cast<uint8_t>((c.waveControl & 0x0F) | (y << 4)); break;
    case RETRIGGER:
      // Tick 0 counts too: E93 at speed 6 starts the sample on ticks 0 and 3. Testing y first
      // avoids a remainder by zero.
      if (y != 0 && tick % y == 0) startVoice(c);
      break;
    case FINE_VOLUME_UP:
      if (tick == 0) {
        c.volume = static_cast<uint8_t>(std::min(c.volume + y, 64));
        setVoiceVolume(c, c.volume);
      }
      break;
    case FINE_VOLUME_DOWN:
      if (tick == 0) {
        c.volume = static_cast<uint8_t>(std::max(c.volume - y, 0));
        setVoiceVolume(c, c.volume);
      }
      break;
    case NOTE_CUT:
      // The remembered volume goes to 0 as well, so that a later slide starts from silence. A y
      // not below the speed is never reached.
      if (tick == y) {
        c.volume = 0;
        voiceOf(c).volume = 0;
      }
      break;
    case NOTE_DELAY:
      // playRow has set the period but left the old voice sounding; the new note starts only here.
      if (tick == y && c.note != 0) startVoice(c);
      break;
    case PATTERN_DELAY:
      // One more than y, because sequencerTick takes one off in this same tick. The test of
      // patternDelay matters on held rows, whose tick 0 comes through here again and would
      // otherwise renew the delay without end.
      if (tick == 0 && player.sequencer.patternDelay == 0) player.sequencer.patternDelayPending = static_cast<uint8_t>(y + 1);
      break;
    default: break;  // E0y, E8y, EFy
  }
}

// Runs on the ticks between rows and also on tick 0 of a held row. Effects that leave the pitch
// alone refresh the step, which removes a bend left by vibrato or arpeggio.
void tickEffects(Channel& c) {
  if (effectOf(c) == 0 && c.parameter == 0) {
    refreshStep(c);
    return;
  }
  switch (effectOf(c)) {
    case ARPEGGIO: arpeggio(c); break;
    case PORTA_UP: portamentoUp(c, c.parameter); break;
    case PORTA_DOWN: portamentoDown(c, c.parameter); break;
    case TONE_PORTA:
      // The speed is remembered, so a parameter of 0 goes on with the earlier one.
      if (c.parameter != 0) {
        c.portaSpeed = c.parameter;
        c.parameter = 0;
      }
      slideToTarget(c);
      break;
    case VIBRATO:
      // A zero nibble keeps its remembered half: 0x80 after 0x34 gives 0x84, a new speed with the
      // old depth.
      if (c.parameter != 0) {
        if (lowNibble(c.parameter) != 0)
          c.vibratoCommand = static_cast<uint8_t>((c.vibratoCommand & 0xF0) | lowNibble(c.parameter));
        if (highNibble(c.parameter) != 0)
          c.vibratoCommand = static_cast<uint8_t>((c.vibratoCommand & 0x0F) | (c.parameter & 0xF0));
      }
      vibratoStep(c);
      break;
    // The parameter belongs to the volume slide here; the pitch slide uses the remembered speed.
    case TONE_PORTA_VOLUME_SLIDE:
      slideToTarget(c);
      volumeSlide(c, c.parameter);
      break;
    case VIBRATO_VOLUME_SLIDE:
      vibratoStep(c);
      volumeSlide(c, c.parameter);
      break;
    case TREMOLO:
      refreshStep(c);
      if (c.parameter != 0) {
        if (lowNibble(c.parameter) != 0)
          c.tremoloCommand = static_cast<uint8_t>((c.tremoloCommand & 0xF0) | lowNibble(c.parameter));
        if (highNibble(c.parameter) != 0)
          c.tremoloCommand = static_cast<uint8_t>((c.tremoloCommand & 0x0F) | (c.parameter & 0xF0));
      }
      tremolo(c);
      break;
    case VOLUME_SLIDE:
      refreshStep(c);
      volumeSlide(c, c.parameter);
      break;
    case EXTENDED: extendedEffect(c); break;
    default: refreshStep(c); break;  // 8, 9, B, C, D, F
  }
}

// Runs once, when the row is read, after any new note has started its voice.
void rowEffects(Channel& c) {
  uint8_t xx = c.parameter;
  switch (effectOf(c)) {
    case SAMPLE_OFFSET: {
      // 900 repeats the last offset; 0x10 means byte 4096.
      if (xx != 0) c.sampleOffset = xx;
      uint16_t offset = static_cast<uint16_t>(c.sampleOffset * 256);
      Voice& v = voiceOf(c);
      if (offset < v.end) {
        v.position = offset;
      } else {
        v.end = v.position;  // the pass ends at once: on to the loop, or silence
      }
      break;
    }
    case POSITION_JUMP:
      // nextPosition adds the one back: B00 stores 255, and 256 & 0x7F is 0.
      player.sequencer.songPosition = static_cast<uint8_t>(xx - 1);
      // Channels play in order, so a pattern break on a later channel still sets its row, while
      // one on an earlier channel loses it here.
      player.sequencer.breakRow = 0;
      player.sequencer.positionJumpPending = true;
      break;
    case SET_VOLUME:
      c.volume = std::min<uint8_t>(xx, 64);
      setVoiceVolume(c, c.volume);
      break;
    case PATTERN_BREAK: {
      // The nibbles are decimal digits: 0x32 is row 32, not 50, and 0x64 is beyond the pattern and
      // becomes row 0.
      int row = 10 * highNibble(xx) + lowNibble(xx);
      player.sequencer.breakRow = static_cast<uint8_t>(row > 63 ? 0 : row);
      player.sequencer.positionJumpPending = true;
      break;
    }
    case EXTENDED: extendedEffect(c); break;
    case SET_SPEED:
      if (xx > 0 && xx < 32) {
        player.sequencer.speed = xx;
        player.sequencer.tick = 0;
      }
      break;
    default: refreshStep(c); break;
  }
}

// The number must be 1..sampleCount, as it indexes the headers and blocks unchecked. Without a
// note the voice plays on in its old block, but takes the new volume and loop at once.
void takeSample(Channel& c, int sampleNumber) {
  SampleHeader h = sampleHeader(sampleNumber);
  c.sampleSegment = player.state.sampleBlocks[sampleNumber - 1];
  c.sampleLength = h.lengthWords;
  c.finetune = lowNibble(h.finetune);
  c.volume = h.defaultVolume;
  setVoiceVolume(c, c.volume);
  // Loops shorter than four words count as none. Start 100 and length 50 give bytes 200 to 297.
  if (h.loopLengthWords >= 4) {
    c.loopStartBytes = static_cast<uint16_t>(2 * h.loopStartWords);
    c.loopEndBytes = static_cast<uint16_t>(c.loopStartBytes + 2 * h.loopLengthWords - 3);
  } else {
    c.loopStartBytes = 0;
    c.loopEndBytes = 0;
  }
  Voice& v = voiceOf(c);
  v.loopStart = c.loopStartBytes;
  v.loopEnd = c.loopEndBytes;
}

void playRow(Channel& c, const uint8_t* cell) {
  if (c.note == 0 && c.command == 0 && c.parameter == 0) refreshStep(c);
  c.note = static_cast<uint16_t>(cell[0] << 8 | cell[1]);
  c.command = cell[2];
  c.parameter = cell[3];

  // A sample number the song has no header for (16..31 in the 15-sample layout, or the
  // bits of a damaged cell) is ignored: the cell plays as if it named none. Its bits are
  // dropped from the stored cell too, since the effects look at the cell again later (a
  // note delay starts a voice for any nonzero note word; an all-zero cell refreshes the
  // step on the next row).
  int sampleNumber = (cell[0] & 0xF0) | (cell[2] >> 4);
  if (sampleNumber > player.layout.sampleCount) {
    c.note &= 0x0FFF;
    c.command &= 0x0F;
  } else if (sampleNumber != 0) {
    // Comes before the note, whose period is looked up with this sample's finetune.
    takeSample(c, sampleNumber);
  }

  uint16_t notePeriod = c.note & 0x0FFF;
  if (notePeriod == 0) {
    rowEffects(c);
    return;
  }
  uint8_t effect = effectOf(c);
  bool extended = effect == EXTENDED;
  // Must precede the look-up of the period; rowEffects would set the finetune too late for this
  // note.
  if (extended && highNibble(c.parameter) == SET_FINETUNE) {
    c.finetune = lowNibble(c.parameter);
  } else if (effect == TONE_PORTA || effect == TONE_PORTA_VOLUME_SLIDE) {
    // The note is only a target: the sounding voice is neither restarted nor given a new period
    // here.
    setPortaTarget(c, notePeriod);
    rowEffects(c);
    return;
  }
  // Cells hold untuned periods, so the note is found in row 0 and its index then used in the
  // channel's own row.
  c.period = periodAt(c.finetune, findPeriodIndex(0, notePeriod));
  if (extended && highNibble(c.parameter) == NOTE_DELAY) {
    rowEffects(c);
    return;
  }
  // Bit 2 of a waveform's nibble lets its phase run on across notes.
  if ((c.waveControl & 0x04) == 0) c.vibratoPosition = 0;
  if ((c.waveControl & 0x40) == 0) c.tremoloPosition = 0;
  // The voice starts before the effects, since a sample offset moves the position that startVoice
  // sets to 0.
  startVoice(c);
  rowEffects(c);
}

// breakRow is 0 unless a jump set it, so a pattern that simply ends leads to row 0 of the next.
// Only the exact song length wraps to the start; after a jump beyond it, play runs on to entry
// 127.
void nextPosition() {
  player.sequencer.rowOffset = static_cast<uint16_t>(player.sequencer.breakRow * ROW_BYTES);
  player.sequencer.breakRow = 0;
  player.sequencer.positionJumpPending = false;
  player.sequencer.songPosition = (player.sequencer.songPosition + 1) & 0x7F;
  if (player.sequencer.songPosition == songLength()) player.sequencer.songPosition = 0;
}

void readRow() {
  static constexpr uint8_t EMPTY_ROW[ROW_BYTES] = {};
  uint8_t position = player.sequencer.songPosition & 0x7F;
  uint8_t pattern = orderEntry(position);
  uint8_t row = static_cast<uint8_t>(player.sequencer.rowOffset / ROW_BYTES);
  // The loader refuses a pattern number without a slot; a missing block still plays as
  // an empty row rather than reach outside the tables.
  const uint8_t* cells = EMPTY_ROW;
  if (pattern < MAX_PATTERNS && player.sequencer.rowOffset < PATTERN_BYTES) {
    if (const uint8_t* block = pc::blockMemory(player.state.patternBlocks[pattern]))
      cells = block + player.sequencer.rowOffset;
  }
  for (int ch = 0; ch < 4; ++ch) playRow(player.channels[ch], cells + ch * CELL_BYTES);
  if (player.rowObserver) player.rowObserver(position, pattern, row, player.sequencer.speed);
}

}  // namespace

// Periods fall along a row, so the first one not above the given period is the nearest note at or
// above its pitch. A period shorter than the whole row gives the last note.
uint8_t findPeriodIndex(uint8_t finetuneRow, uint16_t period) {
  for (uint8_t i = 0; i < PERIOD_ROW_LENGTH; ++i)
    if (periodAt(finetuneRow, i) <= period) return i;
  return PERIOD_ROW_LENGTH - 1;
}

void sequencerTick() {
  if (loadShared(player.state.halted)) return;
  SequencerState& s = player.sequencer;
  // Counting comes first: after a load, with tick 0 and speed 6, the first row is read on the
  // sixth tick.
  ++s.tick;
  if (s.tick < s.speed) {
    for (Channel& c : player.channels) tickEffects(c);
  } else {
    s.tick = 0;
    // A held row is not read again, so its notes do not restart; only its running effects go on.
    if (s.patternDelay != 0) {
      for (Channel& c : player.channels) tickEffects(c);
    } else {
      readRow();
    }
    s.rowOffset = static_cast<uint16_t>(s.rowOffset + ROW_BYTES);
    if (s.patternDelayPending != 0) {
      s.patternDelay = s.patternDelayPending;
      s.patternDelayPending = 0;
    }
    // With EE2 the delay goes 3, 2, 1, 0 over three passes. The first two take the row step back
    // and the third lets it stand, so the row lasts three times its length.
    if (s.patternDelay != 0) {
      --s.patternDelay;
      if (s.patternDelay != 0) s.rowOffset = static_cast<uint16_t>(s.rowOffset - ROW_BYTES);
    }
    if (s.loopJumpPending) {
      s.loopJumpPending = false;
      s.rowOffset = static_cast<uint16_t>(s.breakRow * ROW_BYTES);
      s.breakRow = 0;
    }
    // A jump on the last row arrives here too; nextPosition uses its breakRow and clears the flag,
    // so the song moves on only once.
    if (s.rowOffset >= PATTERN_BYTES) {
      nextPosition();
      return;
    }
  }
  // Only the place of the next row changes; the row just read still sounds for all its ticks.
  if (s.positionJumpPending) nextPosition();
}

// The browser's host link. The magazine runs on the page's one thread and blocks where it
// waits; each wait does what has fallen due (the timer and its sound, a new picture on the
// canvas) and then gives the page back to the browser until the next thing is due or a key
// arrives, so an idle page costs almost nothing and never spins.
#pragma once
#include <memory>

#include "host/common/frame_pacer.h"
#include "host/common/idle_polls.h"
#include "host/common/screen_reading.h"
#include "host/web/audio_pump.h"
#include "host/web/page.h"
#include "platform/machine.h"

namespace web {

class WebHost : public pc::HostLink {
 public:
  explicit WebHost(Page& page);

  // The machine this host runs; takes its sound output.
  void attach(pc::Machine& machine);

  pc::Nanos now() override;
  void waitUntil(pc::Nanos t) override;
  void waitForKey() override;
  void keyArrived() override;
  void keyboardChecked(bool empty) override;
  void keyTaken() override;
  pc::TimeOfDay timeOfDay() override;
  // While sound plays, the end of the sound made so far; before, the page's time.
  pc::Nanos timerNow() override;

  // The page is going away: the magazine's next wait switches the machine off, its close
  // handler to run. The page then wakes it.
  void requestHalt() { halt_ = true; }

  // After the program has ended: what it left on the screen stays, blinking as the monitor
  // shows it (the cursor after the credits), until the page goes.
  void keepShowing();

  // The VGA as it was for the picture on the canvas now; null before the first picture.
  const pc::VgaState* shownScreen() const { return pacer_.shownFrame() >= 0 ? &vga_ : nullptr; }
  // What that picture says, for the page's text for screen readers (host/common's
  // ScreenReader, which follows every screen the magazine waits for a key on), and its
  // text for the copy.
  host::ScreenReader::Reading readScreen() { return reader_.read(vga_); }
  std::string screenText() const { return shownScreen() ? host::readableText(vga_) : std::string(); }

  // Before sound plays, a timer programmed faster than this is still run this often, so
  // that music playing unheard never leaves a long stretch of interrupts to catch up on.
  static constexpr pc::Nanos SILENT_TIMER_PERIOD = 10'000'000;
  static constexpr pc::Nanos SILENT_TIMER_WAKE = 250'000'000;
  // A timer that slow means no music (the player runs it at its sample rate): after this
  // long the page's audio output is paused, and started again when the music is.
  static constexpr pc::Nanos QUIET_BEFORE_PAUSE = 2'000'000'000;
  // The reader is at the keys until this long after the last one: the sound runs only a
  // little ahead (AudioPump::ACTIVE), far ahead once the magazine has sat alone (IDLE).
  static constexpr pc::Nanos AT_THE_KEYS = 5'000'000'000;

 private:
  static constexpr pc::Nanos NEVER = INT64_MAX;
  // Does what has fallen due; returns the time the next thing falls due, or NEVER.
  pc::Nanos service();
  pc::Nanos serviceSound(pc::Nanos now);
  pc::Nanos servicePicture(pc::Nanos now);
  void sleepUntil(pc::Nanos due);
  void throwIfHalted();
  void report();

  Page& page_;
  pc::Machine* machine_ = nullptr;
  double epochMs_;
  std::unique_ptr<AudioPump> audio_;
  bool audioPaused_ = false;
  pc::Nanos quietSince_ = -1;
  pc::Nanos timerFloor_ = 0;  // where the timer's clock stood when the sound last stopped

  bool halt_ = false;
  bool inKeyWait_ = false;
  uint64_t keysArrived_ = 0;
  pc::Nanos lastKeyAt_ = 0;  // the page's time at the last key; sound may start only at one
  host::IdlePolls idlePolls_;

  pc::VgaState vga_;
  pc::VgaState taken_;  // the screen as a key was taken, for the reader only
  host::Frame frame_;
  host::FramePacer pacer_;
  uint64_t screenChanges_ = 0;
  host::ScreenReader reader_;
  uint64_t readerSaw_ = ~uint64_t{0};  // screenChanges_ when the reader last saw the screen
};

}  // namespace web

/*
 * Runs the machine's waits on the page's clock. Each turn of a wait services sound and picture,
 * reports the state to the page, then sleeps until the earliest due time. Key arrivals and a halt
 * request only change members, which the wait loops test after each sleep. The timer follows the
 * pump's clock while sound is started, and otherwise the page's time, held at or above a saved
 * floor.
 */
#include "host/web/web_host.h"

#include <algorithm>
#include <ctime>

namespace web {

WebHost::WebHost(Page& page) : page_(page), epochMs_(page.nowMs()) {}

void WebHost::attach(pc::Machine& machine) {
  machine_ = &machine;
  audio_ = std::make_unique<AudioPump>(machine);
  machine.setSoundSink(audio_->sink());
}

pc::Nanos WebHost::now() { return static_cast<pc::Nanos>((page_.nowMs() - epochMs_) * 1e6); }

pc::Nanos WebHost::timerNow() {
  if (audio_ && audio_->started()) return audio_->clock();
  // Sound ran ahead of the page's time; the timer's clock never goes back.
  return std::max(now(), timerFloor_);
}

pc::TimeOfDay WebHost::timeOfDay() {
  std::timespec wall{};
  std::timespec_get(&wall, TIME_UTC);
  std::tm local{};
  localtime_r(&wall.tv_sec, &local);
  // Nanoseconds become hundredths of a second: 370,000,000 gives 37.
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(wall.tv_nsec / 10'000'000)};
}

// The throw skips the end of waitForKey(), so the key-wait flag is cleared here.
void WebHost::throwIfHalted() {
  if (halt_) {
    inKeyWait_ = false;
    throw pc::MachineHalt{true};
  }
}

// Services at least once even when t has already passed, so a program that polls with short waits
// still gets its timer and pictures run.
void WebHost::waitUntil(pc::Nanos t) {
  throwIfHalted();
  for (;;) {
    pc::Nanos due = service();
    if (now() >= t) return;
    sleepUntil(std::min(due, t));
    throwIfHalted();
  }
}

// Waits for an arrival after entry, not for a non-empty buffer; the BIOS service tries to take a
// key before calling this.
void WebHost::waitForKey() {
  throwIfHalted();
  uint64_t seen = keysArrived_;
  inKeyWait_ = true;
  while (keysArrived_ == seen) {
    sleepUntil(service());
    throwIfHalted();
  }
  inKeyWait_ = false;
}

void WebHost::keyArrived() {
  ++keysArrived_;
  lastKeyAt_ = now();
  idlePolls_.clear();
}

void WebHost::keyboardChecked(bool empty) { idlePolls_.keyboardChecked(pc::frameAt(now()), empty); }

void WebHost::keyTaken() {
  // A key typed ahead is taken without a wait: the screen it answers (a list's bar moved to
  // the picture it opens) is seen here, or never.
  if (machine_ == nullptr) return;
  machine_->vga.snapshot(taken_);
  reader_.see(taken_);
}

pc::Nanos WebHost::service() {
  if (machine_ == nullptr) return NEVER;
  pc::Nanos t = now();
  pc::Nanos sound = serviceSound(t);
  return std::min(sound, servicePicture(t));
}

pc::Nanos WebHost::serviceSound(pc::Nanos t) {
  bool music = machine_->timer.period() < SILENT_TIMER_PERIOD;
  if (music) {
    quietSince_ = -1;
  } else if (quietSince_ < 0) {
    quietSince_ = t;
  }
  if (audioPaused_ && music) {
    page_.pauseAudio(false);
    audioPaused_ = false;
  }
  if (!audio_->started()) {
    // Until the pump starts, the timer is run from here, and it is brought up to date before the
    // sound begins.
    machine_->runTimerUntil(timerNow());
    if (uint32_t rate = page_.audioRate(); rate && !audioPaused_) audio_->start(rate, page_.audioFrame(), timerNow());
  }
  if (audio_->started()) {
    if (quietSince_ >= 0 && t - quietSince_ >= QUIET_BEFORE_PAUSE) {
      // Nothing has sounded for a while: let the browser's audio threads rest.
      timerFloor_ = audio_->clock();
      // The clock was saved first because timerNow() falls back to the floor once the pump is
      // stopped.
      audio_->stop();
      page_.pauseAudio(true);
      audioPaused_ = true;
    } else {
      // lastKeyAt_ starts at 0, so the first five seconds count as at the keys.
      AudioPump::Lead lead = t - lastKeyAt_ < AT_THE_KEYS ? AudioPump::ACTIVE : AudioPump::IDLE;
      pc::Nanos wait = audio_->pump(page_.audioFrame(), lead, [this](int64_t first, std::span<const float> samples) {
        page_.play(first, samples);
      });
      // Caps the sleep so the pause comes on time: quiet since 1 s means waking no later than 3 s.
      if (quietSince_ >= 0) wait = std::min(wait, quietSince_ + QUIET_BEFORE_PAUSE - t);
      return t + wait;
    }
  }
  return music ? t + SILENT_TIMER_WAKE : NEVER;
}

pc::Nanos WebHost::servicePicture(pc::Nanos t) {
  int64_t k = host::FramePacer::frameAt(t);
  uint64_t generation = machine_->vga.generation();
  if (pacer_.due(k, generation)) {
    // Must be asked before shown() records this generation; a redraw for a blink alone leaves
    // screenChanges_ as it was.
    bool changed = !pacer_.current(generation);
    machine_->vga.snapshot(vga_);
    if (changed) ++screenChanges_;
    host::renderFrame(vga_, k, frame_);
    page_.present(frame_);
    pacer_.shown(k, generation, host::hasBlinkingContent(vga_));
  }
  auto next = pacer_.next(k, machine_->vga.generation());
  return next ? host::FramePacer::takenAt(*next) : NEVER;
}

// Services only the picture, so timer and sound stand still, and a halt ends the loop without
// throwing.
void WebHost::keepShowing() {
  if (machine_ == nullptr) return;
  inKeyWait_ = false;
  idlePolls_.restart();
  while (!halt_) sleepUntil(servicePicture(now()));
}

void WebHost::sleepUntil(pc::Nanos due) {
  report();
  // The page takes milliseconds: 2,500,000 ns ahead gives 2.5, an overdue time 0, and -1 sleeps
  // until woken.
  page_.sleep(due == NEVER ? -1.0 : std::max<double>(0.0, static_cast<double>(due - now()) / 1e6));
}

void WebHost::report() {
  HostReport r;
  r.waitingForKey = inKeyWait_ || idlePolls_.idle();
  r.pictureCurrent = machine_ && pacer_.current(machine_->vga.generation());
  r.blinking = pacer_.blinking();
  r.keysPressed = keysArrived_;
  r.screenChanges = screenChanges_;
  // The screen reader follows the screens the magazine waits on, each whole: never one
  // caught halfway through its drawing.
  if (r.waitingForKey && r.pictureCurrent && readerSaw_ != screenChanges_) {
    reader_.see(vga_);
    readerSaw_ = screenChanges_;
  }
  r.frame = pc::frameAt(std::max<pc::Nanos>(now(), 0));
  if (audio_) {
    r.samplesSent = audio_->samplesSent();
    r.audioRate = audio_->rate();
    if (audio_->started()) r.framesAhead = audio_->framesAhead(page_.audioFrame());
    r.framesDropped = audio_->framesDropped();
  }
  page_.report(r);
}

}  // namespace web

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

pc::Nanos WebHost::timerNow() { return audio_ && audio_->started() ? audio_->clock() : now(); }

pc::TimeOfDay WebHost::timeOfDay() {
  std::timespec wall{};
  std::timespec_get(&wall, TIME_UTC);
  std::tm local{};
  localtime_r(&wall.tv_sec, &local);
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(wall.tv_nsec / 10'000'000)};
}

void WebHost::throwIfHalted() {
  if (halt_) {
    inKeyWait_ = false;
    throw pc::MachineHalt{true};
  }
}

void WebHost::waitUntil(pc::Nanos t) {
  throwIfHalted();
  for (;;) {
    pc::Nanos due = service();
    if (now() >= t) return;
    sleepUntil(std::min(due, t));
    throwIfHalted();
  }
}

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
  emptyPollFrames_ = 0;
  lastEmptyPollFrame_ = -2;
}

void WebHost::keyboardChecked(bool empty) {
  if (!empty) {
    emptyPollFrames_ = 0;
    lastEmptyPollFrame_ = -2;
    return;
  }
  // A loop that checks once a frame may, in real time, now and then see a frame go by
  // unchecked when the browser woke it late; that is still the same loop.
  int64_t f = pc::frameAt(now());
  if (f == lastEmptyPollFrame_) return;
  bool sameLoop = lastEmptyPollFrame_ >= 0 && f <= lastEmptyPollFrame_ + 3;
  emptyPollFrames_ = sameLoop ? emptyPollFrames_ + (f - lastEmptyPollFrame_) : 1;
  lastEmptyPollFrame_ = f;
}

pc::Nanos WebHost::service() {
  if (machine_ == nullptr) return NEVER;
  pc::Nanos t = now();
  pc::Nanos sound = serviceSound(t);
  return std::min(sound, servicePicture(t));
}

pc::Nanos WebHost::serviceSound(pc::Nanos t) {
  if (!audio_->started()) {
    machine_->runTimerUntil(t);
    if (uint32_t rate = page_.audioRate()) audio_->start(rate, page_.audioFrame(), t);
  }
  if (audio_->started()) {
    pc::Nanos wait = audio_->pump(page_.audioFrame(), [this](int64_t first, std::span<const float> samples) {
      page_.play(first, samples);
    });
    return t + wait;
  }
  return machine_->timer.period() < SILENT_TIMER_PERIOD ? t + SILENT_TIMER_WAKE : NEVER;
}

pc::Nanos WebHost::servicePicture(pc::Nanos t) {
  int64_t k = pc::frameAt(std::max<pc::Nanos>(t - SCAN_OUT_DELAY, 0));
  bool changed = machine_->vga.generation() != shownGeneration_;
  // Blinking text and the cursor change every 8 frames by themselves.
  bool blinkDue = blinking_ && k / 8 != shownFrame_ / 8;
  if ((changed || blinkDue) && k != shownFrame_) {
    shownGeneration_ = machine_->vga.generation();
    machine_->vga.snapshot(vga_);
    host::renderFrame(vga_, k, frame_);
    page_.present(frame_);
    blinking_ = host::hasBlinkingContent(vga_);
    shownFrame_ = k;
    changed = false;
  }
  if (changed) return pc::frameStart(k + 1) + SCAN_OUT_DELAY;
  if (blinking_) return pc::frameStart((k / 8 + 1) * 8) + SCAN_OUT_DELAY;
  return NEVER;
}

void WebHost::keepShowing() {
  if (machine_ == nullptr) return;
  inKeyWait_ = false;
  emptyPollFrames_ = 0;
  while (!halt_) sleepUntil(servicePicture(now()));
}

void WebHost::sleepUntil(pc::Nanos due) {
  report();
  page_.sleep(due == NEVER ? -1.0 : std::max<double>(0.0, static_cast<double>(due - now()) / 1e6));
}

void WebHost::report() {
  HostReport r;
  r.waitingForKey = inKeyWait_ || emptyPollFrames_ >= IDLE_POLL_FRAMES;
  r.pictureCurrent = machine_ && machine_->vga.generation() == shownGeneration_;
  r.blinking = blinking_;
  r.keysPressed = keysArrived_;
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

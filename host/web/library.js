// The page's side of the web host (page_bridge.cpp): each function hands over to the
// page's script, the `Zephy` object of page.js.
mergeInto(LibraryManager.library, {
  zephy_js_now: function () {
    return performance.now();
  },

  // The one place the magazine gives the page back to the browser: asyncify unwinds the
  // program here and rewinds it when Zephy wakes it (a timeout, a key, the page closing).
  zephy_js_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      Zephy.sleep(ms, wakeUp);
    });
  },

  zephy_js_present: function (rgba, width, height) {
    Zephy.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  },

  zephy_js_audio_rate: function () {
    return Zephy.audio.rate();
  },

  zephy_js_audio_frame: function () {
    return Zephy.audio.frame();
  },

  zephy_js_play: function (firstFrame, samples, count) {
    Zephy.audio.play(firstFrame, HEAPF32.slice(samples >> 2, (samples >> 2) + count));
  },

  zephy_js_pause_audio: function (paused) {
    Zephy.audio.pause(!!paused);
  },

  zephy_js_report: function (waiting, pictureCurrent, blinking, keys, frame, samples, rate, ahead, dropped) {
    Zephy.report({
      waitingForKey: !!waiting, pictureCurrent: !!pictureCurrent, blinking: !!blinking, keysPressed: keys, frame: frame,
      samplesSent: samples, audioRate: rate, framesAhead: ahead, framesDropped: dropped,
    });
  },

  zephy_js_keep_file: function (name, bytes, size) {
    Zephy.keepFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },

  zephy_js_ended: function (code, errors, switchedOff) {
    Zephy.ended(code, UTF8ToString(errors), !!switchedOff);
  },
});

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

  // The samples are copied once, into the buffer the browser plays: the view goes with the call.
  zephy_js_play: function (firstFrame, samples, count) {
    Zephy.audio.play(firstFrame, HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  },

  zephy_js_pause_audio: function (paused) {
    Zephy.audio.pause(!!paused);
  },

  // Where each field of page_bridge.cpp's PageReport lies (its static_asserts check these).
  $ZephyReport: {
    keysPressed: 0, frame: 8, samplesSent: 16, framesAhead: 24, framesDropped: 32, screenChanges: 40,
    waitingForKey: 48, pictureCurrent: 52, blinking: 56, audioRate: 60,
  },

  zephy_js_report__deps: ['$ZephyReport'],
  zephy_js_report: function (report) {
    const at = ZephyReport;
    Zephy.report({
      waitingForKey: !!HEAP32[(report + at.waitingForKey) >> 2], pictureCurrent: !!HEAP32[(report + at.pictureCurrent) >> 2],
      blinking: !!HEAP32[(report + at.blinking) >> 2], keysPressed: HEAPF64[(report + at.keysPressed) >> 3],
      frame: HEAPF64[(report + at.frame) >> 3], samplesSent: HEAPF64[(report + at.samplesSent) >> 3],
      audioRate: HEAP32[(report + at.audioRate) >> 2], framesAhead: HEAPF64[(report + at.framesAhead) >> 3],
      framesDropped: HEAPF64[(report + at.framesDropped) >> 3], screenChanges: HEAPF64[(report + at.screenChanges) >> 3],
    });
  },

  zephy_js_keep_file: function (name, bytes, size) {
    Zephy.keepFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },

  zephy_js_ended: function (code, errors, switchedOff) {
    Zephy.ended(code, UTF8ToString(errors), !!switchedOff);
  },
});

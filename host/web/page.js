// The page around the magazine (emitted at the top of zephy.js): it fetches ZEPHY.EXE and
// the songs into the emulated PC's folder, puts back what the magazine kept in the
// browser's storage (ZEPHY.CFG), and then gives the web host its canvas, its sound, the
// keyboard and the pause between the magazine's steps (library.js calls in here).
/* global Module, FS, addRunDependency, removeRunDependency, ccall, UTF8ToString */
var Zephy = (function () {
  'use strict';

  // What an issue's folder holds on the web server, beside this page.
  const FILES = ['ZEPHY.EXE', 'zephy1.mod', 'zephy2.mod', 'zephy3.mod', 'zephy4.mod', 'zephy5.mod'];
  const FOLDER = '/zephy';
  // Files the magazine writes are kept per folder of the site, as DOS keeps them per
  // directory, so that two issues on one site keep their own choices.
  const STORAGE_PREFIX = 'zephyrine:' + location.pathname.replace(/[^/]*$/, '');
  // Only a plain DOS file name comes back out of the storage, whatever it holds.
  const DOS_NAME = /^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$/;
  // Keys that belong to the browser as well: the PC sees them, the browser still acts.
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);
  // As page_bridge.cpp keeps no larger file.
  const MAX_KEPT_FILE = 65536;

  function element(id, tag) {
    let e = document.getElementById(id);
    if (!e) {
      e = document.createElement(tag);
      e.id = id;
      document.body.appendChild(e);
    }
    return e;
  }
  const screen = element('screen', 'canvas');
  const screenContext = screen.getContext('2d', { alpha: false });
  // The emulated monitor's picture exactly as the renderer drew it (720x400 or 320x200),
  // and the same enlarged by whole factors with hard pixel edges: the first half of the
  // window's "sharp bilinear", whose second half is the smooth reduction onto the screen.
  const frameCanvas = document.createElement('canvas');
  const frameContext = frameCanvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d', { alpha: false });

  const state = {
    waitingForKey: false, pictureCurrent: false, keysPressed: 0, frame: 0, samplesSent: 0,
    audioRate: 0, framesAhead: 0, framesDropped: 0, framesShown: 0, ended: null,
    firstFrameAt: null, screenChanges: 0,
  };

  let pendingWake = null;
  let running = false;

  // The line under the picture: what stands (how to begin, how to close the credits), and
  // for a moment a passing word (the text copied) in its place.
  let standingStatus = '';
  let passingTimer = 0;
  function showStatus(text) {
    const s = document.getElementById('status');
    if (s) {
      s.textContent = text;
      s.hidden = !text;
    }
  }
  function status(text) {
    standingStatus = text;
    if (!passingTimer) showStatus(text);
  }
  function passingStatus(text) {
    clearTimeout(passingTimer);
    showStatus(text);
    passingTimer = setTimeout(() => {
      passingTimer = 0;
      showStatus(standingStatus);
    }, 2500);
  }

  function showMessage(text) {
    const m = element('message', 'pre');
    m.textContent = text;
    m.hidden = false;
  }

  // ---- the picture ----

  function draw() {
    if (!frameCanvas.width) return;
    const ratio = window.devicePixelRatio || 1;
    // The picture's place: the whole window, or what the keys under it leave.
    const box = screen.parentElement === document.body ? { w: window.innerWidth, h: window.innerHeight } :
      { w: screen.parentElement.clientWidth, h: screen.parentElement.clientHeight };
    // The monitor's picture is 4:3 whatever its pixel grid.
    const cssWidth = Math.max(1, Math.floor(Math.min(box.w, box.h * 4 / 3)));
    const cssHeight = Math.floor(cssWidth * 3 / 4);
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    screen.style.width = cssWidth + 'px';
    screen.style.height = cssHeight + 'px';
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    const fx = Math.max(1, Math.ceil(width / frameCanvas.width));
    const fy = Math.max(1, Math.ceil(height / frameCanvas.height));
    let source = frameCanvas;
    if (fx > 1 || fy > 1) {
      if (enlarged.width !== frameCanvas.width * fx || enlarged.height !== frameCanvas.height * fy) {
        enlarged.width = frameCanvas.width * fx;
        enlarged.height = frameCanvas.height * fy;
      }
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(frameCanvas, 0, 0, enlarged.width, enlarged.height);
      source = enlarged;
    }
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';  // bilinear
    screenContext.drawImage(source, 0, 0, width, height);
  }

  function present(pixels, width, height) {
    screenShows.picture = width === 320 && height === 200;
    if (!screenShows.picture && screenShows.opening) {
      screenShows.opening = false;
      screenShows.startScreen = true;
    }
    if (frameCanvas.width !== width || frameCanvas.height !== height) {
      frameCanvas.width = width;
      frameCanvas.height = height;
    }
    frameContext.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    draw();
    ++state.framesShown;
    if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
  }

  // For the tests and the figures, on a page they open as index.html?test (a reader's page
  // has none of it): how the magazine stands; whether it waits for a key with its picture
  // on the canvas; and that picture as the renderer drew it, before any scaling.
  if (new URLSearchParams(location.search).has('test')) {
    window.zephyState = state;
    Object.defineProperty(state, 'audio', { enumerable: true, get: () => audio.statistics() });
    Object.defineProperty(window, 'zephyWaiting', {
      get: () => state.waitingForKey && state.pictureCurrent && !state.ended,
    });
    window.zephyFrame = function () {
      const w = frameCanvas.width, h = frameCanvas.height;
      if (!w) return null;
      const data = frameContext.getImageData(0, 0, w, h).data;
      let binary = '';
      for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { width: w, height: h, rgba: btoa(binary), framesShown: state.framesShown };
    };
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // ---- what the screen says, for screen readers and the clipboard ----

  // What the canvas shows: a picture (mode 13h) or text; whether it is still the opening, all
  // the magazine shows before its first text screen, or the start screen, that first text
  // screen until the magazine, waiting, is given a key: the screens where any key goes on.
  const screenShows = { picture: false, opening: true, startScreen: false };
  const spokenHighlight = element('spoken-highlight', 'p');
  const spokenLines = element('spoken-lines', 'div');
  // The screen is read once it has been still this long (a held key's scrolling is one
  // announcement, not one a line), and at the latest this long after it began to change
  // (a picture that moves for ever).
  const STILL_MS = 300, LONGEST_WAIT_MS = 2000;
  const reading = { timer: 0, changedAt: 0, firstChangeAt: 0, text: null };

  function screenChanged() {
    reading.changedAt = performance.now();
    if (reading.timer) return;
    reading.firstChangeAt = reading.changedAt;
    reading.timer = setTimeout(readWhenStill, STILL_MS);
  }

  function readWhenStill() {
    const now = performance.now();
    const still = now - reading.changedAt, waited = now - reading.firstChangeAt;
    if (still < STILL_MS && waited < LONGEST_WAIT_MS) {
      reading.timer = setTimeout(readWhenStill, Math.min(STILL_MS - still, LONGEST_WAIT_MS - waited));
      return;
    }
    reading.timer = 0;
    readScreen();
  }

  // A line as a voice says it: box drawing, blocks and bullets are the picture's, not its
  // words; runs of spaces are one.
  function spoken(line) {
    return line.replace(/[\u2500-\u25ff\u2219\u00b7\u2022]+/g, ' ').replace(/\s+/g, ' ').trim();
  }
  const HAS_WORDS = /[\p{L}\p{N}]/u;

  // The lines in `box`, one paragraph each, changed to `lines` keeping every paragraph whose
  // line stays (the longest run in order): a screen reader announces only the paragraphs
  // added, so a scroll by a line says the one new line.
  function showLines(box, lines) {
    const nodes = Array.from(box.children);
    const old = nodes.map((n) => n.textContent);
    const n = old.length, m = lines.length;
    const common = Array.from({ length: n + 1 }, () => new Uint16Array(m + 1));
    for (let i = n - 1; i >= 0; --i) {
      for (let j = m - 1; j >= 0; --j) {
        common[i][j] = old[i] === lines[j] ? common[i + 1][j + 1] + 1 : Math.max(common[i + 1][j], common[i][j + 1]);
      }
    }
    const kept = new Array(m).fill(null);
    for (let i = 0, j = 0; i < n && j < m;) {
      if (old[i] === lines[j]) {
        kept[j++] = nodes[i++];
      } else if (common[i + 1][j] >= common[i][j + 1]) {
        ++i;
      } else {
        ++j;
      }
    }
    const keep = new Set(kept);
    for (const node of nodes) if (!keep.has(node)) node.remove();
    let next = box.firstChild;
    lines.forEach((line, j) => {
      if (kept[j]) {
        next = kept[j].nextSibling;
      } else {
        const p = document.createElement('p');
        p.textContent = line;
        box.insertBefore(p, next);
      }
    });
  }

  function readScreen() {
    // Called straight, not by ccall: while the program sleeps, ccall hands back a promise.
    const parts = UTF8ToString(Module._zephy_read_screen()).split('\f');
    if (parts.length !== 3) return;
    const said = (lines) => lines.split('\n').map(spoken).filter(Boolean).join(', ');
    const [highlight, title, text] = [said(parts[0]), said(parts[1]), parts[2]];
    if (screenShows.picture) {
      // A picture has no text: it is named by the article it belongs to, the title that was
      // highlighted when it was opened, where there was one.
      const name = screenShows.opening ? 'Zephyrine\u2019s opening picture' : title ? 'Picture: ' + title : 'Picture';
      screen.setAttribute('aria-label', name);
      spokenHighlight.textContent = name;
      showLines(spokenLines, []);
      reading.text = null;
      return;
    }
    screen.setAttribute('aria-label', 'The magazine\u2019s screen');
    if (highlight) {
      spokenHighlight.textContent = highlight;
    } else if (text !== reading.text) {
      // Another screen: its lines say what it is.
      spokenHighlight.textContent = '';
    }
    reading.text = text;
    showLines(spokenLines, text.split('\n').map(spoken).filter((line) => HAS_WORDS.test(line)));
  }

  // The screen's text as a person takes it (the window's copy gives the same), to the
  // clipboard: from Ctrl+Insert, Ctrl+Shift+C and the Copy text button.
  function copyScreenText() {
    if (!state.framesShown) return;
    const text = UTF8ToString(Module._zephy_screen_text());
    if (!text) {
      passingStatus('This screen has no text to copy.');
      return;
    }
    const copied = () => passingStatus('The screen\u2019s text is copied.');
    // Where the clipboard's own interface is refused (an insecure origin), the old way.
    const byHand = () => {
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.className = 'unseen';
      document.body.appendChild(area);
      area.select();
      let ok = false;
      try {
        ok = document.execCommand('copy');
      } catch (e) {
        ok = false;
      }
      area.remove();
      if (ok) copied(); else passingStatus('The browser would not copy the text.');
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(copied, byHand);
    } else {
      byHand();
    }
  }

  // ---- the sound ----

  // The time at which output frame `frame` begins on the audio clock: frame / rate, or the
  // next double up where that falls a hair short of the frame. A buffer started between two
  // frames is played interpolated between its samples (chromium does so for the smallest
  // fraction), which would change every sample of a block that starts a rounding error early.
  const timeBits = new DataView(new ArrayBuffer(8));
  function frameTime(frame, rate) {
    let t = frame / rate;
    while (t * rate < frame) {
      // A positive double's bits, read as a number, count up with it: one more is the next.
      timeBits.setFloat64(0, t, true);
      const low = (timeBits.getUint32(0, true) + 1) >>> 0;
      timeBits.setUint32(0, low, true);
      if (low === 0) timeBits.setUint32(4, timeBits.getUint32(4, true) + 1, true);
      t = timeBits.getFloat64(0, true);
    }
    return t;
  }

  // Plays `samples` on `context` from output frame `first` on, the clock being at frame `now`:
  // one buffer of its own, which the browser's audio thread plays as it is, with no script of
  // ours on that thread. What is already past is left out. Returns the source playing it
  // (null when it is all too late) and the frames too late to play.
  function schedule(context, first, samples, now) {
    const late = Math.min(Math.max(now - first, 0), samples.length);
    if (late === samples.length) return { source: null, late };
    const rate = context.sampleRate;
    const buffer = context.createBuffer(1, samples.length - late, rate);
    buffer.copyToChannel(late ? samples.subarray(late) : samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(frameTime(first + late, rate));
    return { source, late };
  }
  if (new URLSearchParams(location.search).has('test')) window.zephySchedule = schedule;

  // What the page asks of its audio output, in seconds: see audio.start.
  const OUTPUT_LATENCY = 0.05;

  const audio = {
    context: null,
    ready: false,
    paused: false,
    // What is scheduled and not yet played, oldest first: { source, first, end } in frames.
    queue: [],
    played: 0,  // frames of the blocks that the clock has passed, those still queued aside
    late: 0,    // frames made too late to play

    // Browsers let a page sound only after the reader has pressed a key or clicked.
    start() {
      if (this.context) {
        if (this.context.state === 'suspended' && !this.paused) this.context.resume().catch(() => {});
        return;
      }
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      try {
        // The music is made well ahead of what plays (half a second), so an output buffer of
        // a twentieth of a second costs nothing audible, and the audio threads wake half as
        // often as for 'playback' (a buffer of a fortieth of a second in chromium).
        this.context = new AudioContextClass({ latencyHint: OUTPUT_LATENCY });
      } catch (e) {
        return;
      }
      this.context.onstatechange = () => wake();
      this.ready = true;
      this.context.resume().catch(() => {});
      status('');
      wake();
    },

    rate() {
      return this.ready && !this.paused && this.context.state === 'running' ? this.context.sampleRate : 0;
    },

    // While no music plays the output is suspended: the audio threads rest. Resuming needs
    // no new gesture: the reader has already let this page sound. What was made ahead of a
    // pause is quiet, and the sound after it is tied to the clock anew: it never plays.
    pause(paused) {
      this.paused = paused;
      if (!this.context) return;
      if (paused) {
        this.passed(this.frame());
        for (const b of this.queue) b.source.stop();
        this.queue = [];
      }
      (paused ? this.context.suspend() : this.context.resume()).catch(() => {});
    },

    // The first frame that a block handed over now is sure to be in time for: the output
    // renders a buffer (its base latency) in one go, and may be starting one as the block
    // goes over, so the frame at its clock is already too soon.
    frame() {
      const c = this.context;
      return c ? Math.round(c.currentTime * c.sampleRate) + Math.ceil((c.baseLatency || 0) * c.sampleRate) : 0;
    },

    // Counts the blocks that have played by frame `now` and lets them go.
    passed(now) {
      while (this.queue.length && this.queue[0].end <= now) {
        const b = this.queue.shift();
        this.played += b.end - b.first;
      }
    },

    play(first, samples) {
      const now = this.frame();
      this.passed(now);
      const { source, late } = schedule(this.context, first, samples, now);
      this.late += late;
      if (source) this.queue.push({ source, first: first + late, end: first + samples.length });
    },

    // For the tests and the figures: what has played, what came too late, and the times the
    // output device ran dry while playing (where the browser tells).
    statistics() {
      const now = this.frame();
      this.passed(now);
      let playing = 0;
      for (const b of this.queue) playing += Math.max(0, Math.min(now, b.end) - b.first);
      const stats = this.context && this.context.playbackStats;
      return { played: this.played + playing, late: this.late, underruns: stats ? stats.underrunEvents : null };
    },
  };

  // ---- the browser's storage ----

  function storageKey(name) {
    return STORAGE_PREFIX + name.toUpperCase();
  }

  function hex(bytes) {
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  function unhex(text) {
    if (typeof text !== 'string' || !/^([0-9a-f]{2})*$/i.test(text)) return null;
    const bytes = new Uint8Array(text.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(text.substr(i * 2, 2), 16);
    return bytes;
  }

  function keepFile(name, bytes) {
    try {
      localStorage.setItem(storageKey(name), hex(bytes));
    } catch (e) {
      console.warn('zephy: the browser would not keep ' + name + ':', e);
    }
  }

  // Storage may be refused (private browsing, site data blocked: even reading it throws) or
  // unreadable (a damaged profile throws on each read): the magazine then starts as on a
  // first run, and whatever it writes stays in the PC's folder until the page goes.
  function restoreKeptFiles() {
    let keys = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
    } catch (e) {
      console.warn('zephy: the browser\'s storage cannot be read:', e);
      return;
    }
    const fetched = new Set(FILES.map((f) => f.toUpperCase()));
    for (const key of keys) {
      if (typeof key !== 'string' || !key.startsWith(STORAGE_PREFIX)) continue;
      const name = key.slice(STORAGE_PREFIX.length);
      if (!DOS_NAME.test(name) || fetched.has(name)) continue;
      let text = null;
      try {
        text = localStorage.getItem(key);
      } catch (e) {
        console.warn('zephy: the browser\'s storage would not give back ' + name + ':', e);
        continue;
      }
      const bytes = typeof text === 'string' && text.length <= 2 * MAX_KEPT_FILE ? unhex(text) : null;
      try {
        if (bytes) FS.writeFile(FOLDER + '/' + name, bytes);
      } catch (e) {
        console.warn('zephy: ' + name + ' could not be put back:', e);
      }
    }
  }

  // ---- start-up ----

  // How to serve the page's folder, which is what a page that cannot fetch its files needs.
  function serveAdvice(folder) {
    const quoted = /^[\w./:-]+$/.test(folder) ? folder : "'" + folder.replace(/'/g, "'\\''") + "'";
    return 'Serve this folder over HTTP: python3 -m http.server --bind 127.0.0.1 -d ' + quoted +
      ' 8000, then open http://127.0.0.1:8000/';
  }

  // Opened as a file, the page can fetch nothing it runs (a browser refuses fetch from a
  // file:// page): it says how to open it instead, and starts nothing, not even zephy.wasm.
  if (location.protocol === 'file:') {
    let folder = decodeURIComponent(location.pathname).replace(/[^/]*$/, '');
    if (/^\/[A-Za-z]:\//.test(folder)) folder = folder.slice(1);  // file:///C:/...
    folder = folder.replace(/(.)\/$/, '$1');
    Module.instantiateWasm = () => ({});  // never calls back: the program is never fetched
    status('');
    showMessage('This page was opened as a file, and a browser fetches nothing for a page opened so: ' +
      'not its program, zephy.wasm, nor the issue, ZEPHY.EXE.\n' + serveAdvice(folder));
  }

  // Files the server did not give, with what went wrong: the magazine sees them missing,
  // as DOS shows a file that does not open, and the page says why when ZEPHY.EXE is one.
  const notFetched = new Map();
  // Emscripten calls preRun once zephy.wasm is compiled and running: an abort before it is
  // the program itself failing to load.
  let programLoaded = false;

  function httpFailure(response) {
    return 'the server answered ' + response.status + (response.statusText ? ' ' + response.statusText : '');
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    programLoaded = true;
    addRunDependency('zephy-files');
    FS.mkdir(FOLDER);
    status('Loading the issue\u2026');
    // Revalidated on every visit, so that a new issue put in place of ZEPHY.EXE is read.
    const loads = FILES.map((name) =>
      fetch(name, { cache: 'no-cache' })
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(httpFailure(r)))))
        .then((data) => ({ name, data }), (e) => {
          notFetched.set(name, e && e.message ? e.message : String(e));
          console.warn('zephy: ' + name + ' did not load: ' + notFetched.get(name));
          return { name, data: null };
        }));
    Promise.all(loads).then((files) => {
      restoreKeptFiles();
      // A file that could not be had is simply not in the folder: the magazine says what
      // it misses, as it would on DOS.
      for (const f of files) {
        if (!f.data) continue;
        try {
          FS.writeFile(FOLDER + '/' + f.name, new Uint8Array(f.data));
        } catch (e) {
          notFetched.set(f.name, 'the page could not hold it (' + e + ')');
        }
      }
      status(audio.context ? '' : 'Press a key or tap to begin; sound starts then.');
      running = true;
      removeRunDependency('zephy-files');
      keepForOffline();
    });
  });

  // After the first visit the browser keeps the page, the program, the issue and the songs
  // (service_worker.js beside this page), and the magazine opens with the network off.
  // Registered once the issue is in: its fetches then come out of the browser's cache.
  // Only a secure origin (https, or this machine's own address) may have one.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service_worker.js').catch((e) => {
      console.warn('zephy: the page will not be kept for reading offline:', e && e.message ? e.message : e);
    });
  }

  Module.onAbort = function (what) {
    running = false;
    state.ended = { code: -1, errors: String(what), switchedOff: false };
    status('');
    // The advice emscripten adds is for whoever builds the page, not for its reader.
    const text = String(what).replace(/\s*Build with -s ASSERTIONS=1 for more info\.?/g, '');
    showMessage(programLoaded ? 'The magazine stopped: ' + text :
      'The magazine\'s program, zephy.wasm, could not be loaded from the server or did not start:\n' + text);
  };

  // ---- the keyboard, the keys on the screen, touches and the mouse ----

  // After a normal quit the credits stay, as on the PC, until a key (or a tap) starts it again.
  function creditsShown() {
    return state.ended && state.ended.code === 0 && !state.ended.switchedOff;
  }

  // A key for the PC's keyboard by its KeyboardEvent.code, from the keyboard, the keys on
  // the screen or a gesture alike: the same scan codes whichever sent it. Returns whether
  // the PC's keyboard took it.
  function pressKey(code, modifiers = 0) {
    audio.start();
    if (state.ended) {
      if (creditsShown()) location.reload();
      return false;
    }
    if (!running || !ccall('zephy_key', 'number', ['string', 'number'], [code, modifiers])) return false;
    if (screenShows.startScreen && state.waitingForKey) screenShows.startScreen = false;
    wake();
    return true;
  }

  // Where any key goes on (the opening, the start screen, the credits), a click on the picture
  // is that key too.
  function anyKeyGoesOn() {
    return state.ended ? creditsShown() : running && (screenShows.opening || screenShows.startScreen);
  }

  window.addEventListener('keydown', (e) => {
    audio.start();
    // The reader has a keyboard after all: the keys on the screen make room for the picture.
    showKeys(false);
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // Ctrl+Insert and Ctrl+Shift+C, the terminals' copy, as in the window: the screen's
    // text to the clipboard, and never a key for the magazine.
    if (e.ctrlKey && !e.altKey && !e.metaKey && (e.code === 'Insert' || (e.shiftKey && e.code === 'KeyC'))) {
      e.preventDefault();
      if (!e.repeat) copyScreenText();
      return;
    }
    // The browser's own shortcuts stay the browser's.
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (state.ended) {
      if (!e.repeat) pressKey(e.code);
      return;
    }
    const keypadDigit = /^Numpad([0-9]|Decimal)$/.test(e.code);
    // The keypad's own character tells NumLock best (not every system reports the lock).
    const numLock = keypadDigit ? /^[0-9.,]$/.test(e.key) : e.getModifierState('NumLock');
    const modifiers = (e.shiftKey ? 1 : 0) | (e.getModifierState('CapsLock') ? 2 : 0) | (numLock ? 4 : 0);
    // A held key's repeats come as further keydowns: the keyboard's typematic.
    if (pressKey(e.code, modifiers) && !BROWSER_KEYS.has(e.code)) e.preventDefault();
  });

  // The keys on the screen: shown on a screen without a keyboard or a mouse (a phone, a
  // tablet), and whenever the page is touched; hidden again when a key is typed.
  const keyStrip = document.getElementById('keys');
  const stage = screen.parentElement;

  function showKeys(shown) {
    if (!keyStrip || keyStrip.hidden === !shown) return;
    keyStrip.hidden = !shown;
    document.body.classList.toggle('touch', shown);
    draw();
  }

  // As a keyboard's typematic: a held arrow or page key repeats after a moment.
  const REPEAT_DELAY_MS = 400, REPEAT_EVERY_MS = 80;

  if (keyStrip) {
    for (const button of keyStrip.querySelectorAll('button[data-code]')) {
      const code = button.dataset.code;
      let repeat = 0;
      const release = () => {
        clearTimeout(repeat);
        repeat = 0;
        button.classList.remove('down');
      };
      button.addEventListener('pointerdown', (e) => {
        // Keeps the focus (and so the keyboard's Enter and Space) off the button.
        e.preventDefault();
        if (e.pointerType === 'touch') showKeys(true);
        release();
        button.classList.add('down');
        if (button.setPointerCapture) button.setPointerCapture(e.pointerId);
        pressKey(code);
        if (button.hasAttribute('data-repeat')) {
          const again = () => {
            pressKey(code);
            repeat = setTimeout(again, REPEAT_EVERY_MS);
          };
          repeat = setTimeout(again, REPEAT_DELAY_MS);
        }
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
      // A click with no pointer behind it is a screen reader's or a switch's press.
      button.addEventListener('click', (e) => {
        if (!e.pointerType) pressKey(code);
      });
    }
    const touchScreen = matchMedia('(pointer: coarse)').matches ||
      (matchMedia('(hover: none)').matches && navigator.maxTouchPoints > 0);
    showKeys(touchScreen);
  }

  // On the picture, a finger's tap is Enter; a swipe up or down scrolls as Down or Up do,
  // a long one (half the picture's height) as PgDn or PgUp.
  const TAP_SLOP_PX = 12, SWIPE_PX = 30;

  function gestureKey(dx, dy) {
    if (Math.abs(dx) <= TAP_SLOP_PX && Math.abs(dy) <= TAP_SLOP_PX) return 'Enter';
    if (Math.abs(dy) < SWIPE_PX || Math.abs(dy) < 2 * Math.abs(dx)) return null;
    const long = Math.abs(dy) >= screen.getBoundingClientRect().height / 2;
    if (dy < 0) return long ? 'PageDown' : 'ArrowDown';
    return long ? 'PageUp' : 'ArrowUp';
  }

  let touchStart = null;  // the finger on the picture: which, and where it went down
  stage.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    e.preventDefault();
    showKeys(true);
    touchStart = e.isPrimary ? { id: e.pointerId, x: e.clientX, y: e.clientY } : null;
  });
  stage.addEventListener('pointerup', (e) => {
    if (e.pointerType !== 'touch') {
      if (e.button === 0 && anyKeyGoesOn()) pressKey('Enter');
      return;
    }
    if (!touchStart || touchStart.id !== e.pointerId) return;
    const code = gestureKey(e.clientX - touchStart.x, e.clientY - touchStart.y);
    touchStart = null;
    if (code) pressKey(code);
  });
  stage.addEventListener('pointercancel', () => { touchStart = null; });

  // A touch lets the page sound only once the finger is lifted.
  window.addEventListener('pointerdown', () => audio.start());
  window.addEventListener('pointerup', () => audio.start());

  let pointerTimer = setTimeout(() => document.body.classList.remove('pointer'), 3000);
  window.addEventListener('pointermove', (e) => {
    if (e.pointerType !== 'mouse') return;
    document.body.classList.add('pointer');
    clearTimeout(pointerTimer);
    pointerTimer = setTimeout(() => document.body.classList.remove('pointer'), 2000);
  });

  const copyButton = document.getElementById('copy');
  if (copyButton) {
    copyButton.addEventListener('click', (e) => {
      e.stopPropagation();
      copyScreenText();
      copyButton.blur();
    });
  }
  const fullscreenButton = document.getElementById('fullscreen');
  // Some phones give a page no fullscreen at all: no button that does nothing.
  if (fullscreenButton && !document.fullscreenEnabled) fullscreenButton.hidden = true;
  if (fullscreenButton) {
    fullscreenButton.addEventListener('click', (e) => {
      e.stopPropagation();
      toggleFullscreen();
      fullscreenButton.blur();
    });
  }
  // The picture's place changes with the window, fullscreen, and the keys shown or not.
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(draw).observe(stage);
  } else {
    window.addEventListener('resize', draw);
  }
  document.addEventListener('fullscreenchange', draw);

  // Leaving the page switches the machine off, keeping the reader's changed choices as
  // closing the window does: the magazine wakes, its close handler writes ZEPHY.CFG, and
  // the write lands in the storage, all before the page goes.
  window.addEventListener('pagehide', () => {
    if (!running || state.ended) return;
    Module._zephy_power_off();
    wake();
  });
  // A page brought back from the browser's cache has its machine switched off: start anew.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) location.reload();
  });

  // ---- the pause between the magazine's steps ----

  function sleep(ms, wakeUp) {
    let timer = 0;
    const me = () => {
      if (pendingWake !== me) return;
      pendingWake = null;
      clearTimeout(timer);
      wakeUp();
    };
    pendingWake = me;
    if (ms >= 0) timer = setTimeout(me, Math.ceil(ms));
  }

  // Only from the browser's own events, never from inside the program.
  function wake() {
    if (pendingWake) pendingWake();
  }

  function report(r) {
    if (r.screenChanges !== state.screenChanges) screenChanged();
    Object.assign(state, r);
  }

  function ended(code, errors, switchedOff) {
    running = false;
    state.ended = { code, errors, switchedOff };
    state.pictureCurrent = false;  // until the host has shown what the program left
    if (!switchedOff && (code !== 0 || errors)) {
      let why = '';
      if (code !== 0 && notFetched.has('ZEPHY.EXE')) {
        const answered = notFetched.get('ZEPHY.EXE').startsWith('the server answered');
        why = '\nZEPHY.EXE did not load: ' + notFetched.get('ZEPHY.EXE') + '.\n' +
          (answered ? 'Put ZEPHY.EXE beside this page on the server (make web puts it in build/web/), or ' +
            'serve the folder that holds it. ' : 'Is the server still running? ') +
          serveAdvice('build/web');
      }
      showMessage(errors + (errors && !errors.endsWith('\n') ? '\n' : '') +
        'The magazine ended with exit code ' + code + '.' + why);
    }
    // The credits stay, as on the PC, and say nothing of how they go: the line does.
    status(creditsShown() ? 'The magazine has ended: press a key or tap to close the credits and start it again.' : '');
  }

  return { sleep, wake, present, audio, report, keepFile, ended };
})();

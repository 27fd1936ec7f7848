// Figures for the browser build: the download, the time from page load to the first frame
// in headless chromium, and the whole browser's CPU while the page sits at the section menu
// with music, beside the same song looping in a plain <audio> element (the cheapest way a
// page can play music), a blank page, and the menu without music. Each CPU figure is the
// median of WEB_RUNS runs, the pages measured by turns so that a busy moment of the machine
// falls on each alike. Usage: node bench/web_figures.mjs WEB_DIR [SECONDS [REFERENCE_DIR]]
// (REFERENCE_DIR holds index.html playing song.wav in <audio loop> once a key is pressed;
// WEB_RUNS in the environment, default 5). Its last line gives the medians for bench/run.sh.
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';

import { Browser, serve } from '../host/web/tests/browser.mjs';

const webDir = resolve(process.argv[2] ?? 'build/web');
const seconds = Number(process.argv[3] ?? 10);
const referenceDir = process.argv[4] ? resolve(process.argv[4]) : null;
const runs = Number(process.env.WEB_RUNS ?? 5);

function kb(n) {
  return `${(n / 1024).toFixed(0)} KB`;
}
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

let script = 0, scriptZ = 0;
for (const f of ['zephy.js', 'zephy.wasm']) {
  const bytes = readFileSync(join(webDir, f));
  const z = gzipSync(bytes, { level: 9 }).length;
  script += bytes.length;
  scriptZ += z;
  console.log(`${f}: ${kb(bytes.length)} (${kb(z)} gzipped)`);
}
console.log(`download, scripts and wasm: ${kb(script)} (${kb(scriptZ)} gzipped); ZEPHY.EXE and songs besides`);

// Every process of the browser, by its parent links in /proc.
function treeOf(root) {
  const parent = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (!tree.has(pid) && tree.has(ppid)) { tree.add(pid); grew = true; }
  }
  return tree;
}
// CPU ticks (user and system) of each process, by its kind: chromium names it in its
// command line (--type=renderer, --utility-sub-type=audio.mojom.AudioService, ...).
function cpuTicks(pids) {
  const byKind = new Map();
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const words = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
      const type = words.find((w) => w.startsWith('--type='))?.slice(7) ?? 'browser';
      const sub = words.find((w) => w.startsWith('--utility-sub-type='))?.slice(19).replace(/\.mojom\./, ' ');
      const kind = sub ? sub.split(' ')[0] : type;
      byKind.set(kind, (byKind.get(kind) ?? 0) + Number(fields[11]) + Number(fields[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  return byKind;
}
const HZ = 100;  // USER_HZ on Linux
// The browser's CPU over SECONDS: the percentage of one core, and by kind of process.
async function cpuOver(browser) {
  const pids = treeOf(browser.proc.pid);
  const t0 = cpuTicks(pids), start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const t1 = cpuTicks(pids), wall = (Date.now() - start) / 1000;
  let total = 0;
  const parts = [];
  for (const [kind, ticks] of t1) {
    const used = (ticks - (t0.get(kind) ?? 0)) / HZ;
    total += used;
    if (used > 0) parts.push(`${kind} ${(100 * used / wall).toFixed(1)}%`);
  }
  return { percent: 100 * total / wall, parts: parts.join(', ') };
}

// The page as the figures open it: with ?test, it tells how it stands (window.zephyState).
const PAGE = '/index.html?test';

// Opens the magazine with ZEPHY.CFG as given and types the keys to its section menu; the
// first key lets the page sound.
async function atTheMenu(browser, origin, cfg) {
  const page = await browser.newPage();
  await page.navigate(`${origin}/blank`);
  await page.evaluate(`localStorage.setItem('zephyrine:/ZEPHY.CFG', '${cfg}')`);
  await page.navigate(`${origin}${PAGE}`);
  for (const k of ['Space', 'Space']) {
    const before = await page.until('window.zephyState.waitingForKey && window.zephyState');
    await page.key(k);
    await page.until(`window.zephyState.keysPressed > ${before.keysPressed} && window.zephyWaiting`);
  }
  return page;
}

// Each kind of page: how it is opened, and what it did while measured. The magazine's page
// is measured once it has settled, more than 5 s after the last key (host/web's
// AT_THE_KEYS), when it makes its sound far ahead as a reader's page left at the menu does.
const SETTLE_MS = 6000;
const pages = {
  music: {
    what: 'the page idle at the menu with music',
    async open(browser, origin) {
      const page = await atTheMenu(browser, origin, '000001');
      await new Promise((r) => setTimeout(r, SETTLE_MS));
      const s = await page.evaluate('window.zephyState');
      if (!s.audioRate) console.log('note: no sound started');
      return { page, before: s };
    },
    async meanwhile({ page, before }) {
      const s = await page.evaluate('window.zephyState');
      return `${s.framesShown - before.framesShown} frames drawn, ${s.samplesSent - before.samplesSent} samples ` +
        `from the timer; sound made too late to play: ${s.framesDropped} frames by the page, ${s.audio.late} by ` +
        `the output; the output ran dry ${s.audio.underruns ?? 'an unknown number of'} times`;
    },
  },
  element: {
    what: 'the same song looping in <audio loop>',
    async open(browser, origin) {
      const page = await browser.newPage();
      await page.navigate(`${origin}/reference/index.html`);
      await page.key('Space');  // a gesture, so that it may play
      const at = await page.until(`(() => { const a = document.querySelector('audio'); return !a.paused && a.currentTime > 0.5 && a.currentTime; })()`,
        { what: 'the audio element to play' });
      await new Promise((r) => setTimeout(r, 3000));
      return { page, before: at + 3 };
    },
    async meanwhile({ page }) {
      const s = await page.evaluate(`(() => { const a = document.querySelector('audio'); return { paused: a.paused, at: a.currentTime }; })()`);
      return s.paused ? 'stopped playing' : `playing, ${s.at.toFixed(1)} s into the song`;
    },
  },
  silent: {
    what: 'the page idle at the menu without music',
    async open(browser, origin) {
      const page = await atTheMenu(browser, origin, '000000');
      await new Promise((r) => setTimeout(r, SETTLE_MS));
      return { page, before: await page.evaluate('window.zephyState') };
    },
    async meanwhile({ page, before }) {
      const s = await page.evaluate('window.zephyState');
      return `${s.framesShown - before.framesShown} frames drawn, ${s.samplesSent - before.samplesSent} samples from the timer`;
    },
  },
  blank: {
    what: 'a blank page',
    async open(browser, origin) {
      const page = await browser.newPage();
      await page.navigate(`${origin}/blank`);
      await new Promise((r) => setTimeout(r, 2000));
      return { page };
    },
    async meanwhile() { return ''; },
  },
};

const server = await serve(webDir, referenceDir ? { '/reference/': referenceDir } : {});
const browser = await Browser.launch();
const results = {};
try {
  // Page load to first frame, each in a fresh tab.
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage();
    await page.navigate(`${server.origin}${PAGE}`);
    times.push(await page.until('window.zephyState.firstFrameAt', { what: 'the first frame' }));
    await page.close();
  }
  times.sort((a, b) => a - b);
  results.load = times[2];
  console.log(`page load to first frame: ${times[2].toFixed(0)} ms (median of 5; ${times.map((t) => t.toFixed(0)).join(', ')})`);

  const kinds = ['music', ...(referenceDir ? ['element'] : []), 'silent', 'blank'];
  for (const kind of kinds) results[kind] = [];
  for (let run = 1; run <= runs; ++run) {
    for (const kind of kinds) {
      const opened = await pages[kind].open(browser, server.origin);
      const cpu = await cpuOver(browser);
      const said = await pages[kind].meanwhile(opened);
      await opened.page.close();
      // What the browser does as a tab goes (its process ending, its storage written) is
      // no part of the next page's figure.
      await new Promise((r) => setTimeout(r, 2000));
      results[kind].push(cpu.percent);
      console.log(`run ${run}, ${pages[kind].what}: ${cpu.percent.toFixed(2)}% of one core (chromium: ${cpu.parts})` +
        (said ? `\n  meanwhile: ${said}` : ''));
    }
  }
  console.log(`medians of ${runs} runs of ${seconds} s each, the whole browser's CPU:`);
  for (const kind of kinds) {
    const m = median(results[kind]);
    results[kind] = m;
    console.log(`  ${pages[kind].what}: ${m.toFixed(2)}% of one core`);
  }
  if (referenceDir) {
    console.log(`  ratio, the page with music / the song in <audio loop>: ${(results.music / results.element).toFixed(2)}`);
  }
} finally {
  await browser.close();
  server.close();
}
const figure = (v) => (v === undefined ? '-' : v.toFixed(2));
console.log(`figures: load ${results.load.toFixed(0)} music ${figure(results.music)} element ${figure(results.element)} ` +
  `silent ${figure(results.silent)} blank ${figure(results.blank)}`);

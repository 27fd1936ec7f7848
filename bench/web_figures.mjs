// Figures for the browser build: the download, the time from page load to the first frame
// in headless chromium, and the page's CPU while it sits at the section menu with music,
// beside a blank page's in the same browser. Usage: node bench/web_figures.mjs WEB_DIR [SECONDS]
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';

import { Browser, serve } from '../host/web/tests/browser.mjs';

const webDir = resolve(process.argv[2] ?? 'build/web');
const seconds = Number(process.argv[3] ?? 10);

function kb(n) {
  return `${(n / 1024).toFixed(0)} KB`;
}

let script = 0, scriptZ = 0;
for (const f of ['zephy.js', 'zephy.wasm', 'audio_worklet.js']) {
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
async function cpuOver(browser, what) {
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
  console.log(`${what}: ${(100 * total / wall).toFixed(2)}% of one core over ${wall.toFixed(0)} s (chromium: ${parts.join(', ')})`);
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

const server = await serve(webDir);
const browser = await Browser.launch();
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
  console.log(`page load to first frame: ${times[2].toFixed(0)} ms (median of 5; ${times.map((t) => t.toFixed(0)).join(', ')})`);

  const blank = await browser.newPage();
  await blank.navigate(`${server.origin}/blank`);
  await new Promise((r) => setTimeout(r, 2000));
  await cpuOver(browser, 'a blank page');
  await blank.close();

  // The menu with song 1 playing, then with no music (the audio output paused).
  for (const [cfg, what] of [['000001', 'with music'], ['000000', 'without music']]) {
    const page = await atTheMenu(browser, server.origin, cfg);
    await new Promise((r) => setTimeout(r, 3000));
    const s = await page.evaluate('window.zephyState');
    if (!s.audioRate) console.log('note: no sound started');
    await cpuOver(browser, `the page idle at the menu ${what}`);
    const after = await page.evaluate('window.zephyState');
    console.log(`  meanwhile: ${after.framesShown - s.framesShown} frames drawn, ` +
      `${after.samplesSent - s.samplesSent} samples from the timer, ${after.framesDropped} sound frames dropped`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}

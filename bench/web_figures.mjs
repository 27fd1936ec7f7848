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
for (const f of ['zephy.js', 'zephy.wasm']) {
  const bytes = readFileSync(join(webDir, f));
  const z = gzipSync(bytes, { level: 9 }).length;
  script += bytes.length;
  scriptZ += z;
  console.log(`${f}: ${kb(bytes.length)} (${kb(z)} gzipped)`);
}
console.log(`download, script and wasm: ${kb(script)} (${kb(scriptZ)} gzipped); ZEPHY.EXE and songs besides`);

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
function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch (e) { /* gone meanwhile */ }
  }
  return ticks;
}
const HZ = 100;  // USER_HZ on Linux
async function cpuOver(browser, what) {
  const pids = treeOf(browser.proc.pid);
  const t0 = cpuTicks(pids), start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const used = (cpuTicks(pids) - t0) / HZ, wall = (Date.now() - start) / 1000;
  console.log(`${what}: ${(100 * used / wall).toFixed(2)}% of one core over ${wall.toFixed(0)} s (chromium, ${pids.size} processes)`);
}

const server = await serve(webDir);
const browser = await Browser.launch();
try {
  // Page load to first frame, each in a fresh tab.
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage();
    await page.navigate(`${server.origin}/index.html`);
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

  // The menu with song 1 playing: the keys that start the sound, then nothing.
  const page = await browser.newPage();
  await page.navigate(`${server.origin}/blank`);
  await page.evaluate("localStorage.setItem('zephyrine:/ZEPHY.CFG', '000001')");
  await page.navigate(`${server.origin}/index.html`);
  for (const k of ['Space', 'Space']) {
    const before = await page.until('window.zephyState.waitingForKey && window.zephyState');
    await page.key(k);
    await page.until(`window.zephyState.keysPressed > ${before.keysPressed} && window.zephyWaiting`);
  }
  await new Promise((r) => setTimeout(r, 2000));
  const s = await page.evaluate('window.zephyState');
  if (!s.audioRate) console.log('note: no sound started');
  await cpuOver(browser, `the page idle at the menu with music (${s.audioRate} Hz)`);
  const after = await page.evaluate('window.zephyState');
  console.log(`  meanwhile: ${after.framesShown - s.framesShown} frames drawn, ${after.framesDropped} sound frames dropped`);
  await page.close();
} finally {
  await browser.close();
  server.close();
}

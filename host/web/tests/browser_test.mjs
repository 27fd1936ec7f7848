// The page in a real browser against the headless host: the same keys must reach the same
// screens, pixel for pixel; the sound must keep time; a choice must outlive a reload; and bad
// input (a missing or damaged issue or page file, a song that does not open, storage that
// refuses) must leave the page saying what failed, or running on, never stuck loading.
//
// Usage: node browser_test.mjs CASE WEB_DIR BIN_DIR
//   CASE: walk | sound | reload | errors | page | touch | offline | reading | messages
// Exit status: 0 passed, 1 failed, 77 skipped (no browser to run, or no web build).
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Browser, BrowserUnavailable, serve } from './browser.mjs';
import { compareFrames, readPng, writePng } from './png.mjs';

const SKIP = 77;
const [caseName, webDirArg, binDirArg] = process.argv.slice(2);
const webDir = resolve(webDirArg ?? 'build/web');
const binDir = resolve(binDirArg ?? 'build/bin');
const SONGS = ['zephy1.mod', 'zephy2.mod', 'zephy3.mod', 'zephy4.mod', 'zephy5.mod'];
const PAGE_FILES = ['index.html', 'zephy.js', 'zephy.wasm'];
// What installs the page and keeps it for reading offline.
const KEEPING_FILES = ['service_worker.js', 'zephyrine.webmanifest', 'icon-192.png', 'icon-512.png'];
// The page's key for ZEPHY.CFG: per folder of the site, as the page keeps it.
const storageKeyOf = (path) => `zephyrine:${path.replace(/[^/]*$/, '')}ZEPHY.CFG`;

for (const f of [...PAGE_FILES, 'ZEPHY.EXE']) {
  if (!existsSync(join(webDir, f))) {
    console.log(`skipped: ${join(webDir, f)} is missing (make web builds it)`);
    process.exit(SKIP);
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'zephy-web-test-'));
let failures = 0, checks = 0;
function check(ok, what) {
  ++checks;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) ++failures;
}

// A folder as a reader has it: the issue, the songs, and ZEPHY.CFG as given (or none); and,
// `served`, the page's own files beside them, linked (the server only reads them), with
// what keeps it offline where `kept`. `files` puts other bytes in place of one of them (a
// Buffer) or leaves it out (null).
function issueFolder(name, { cfg = null, files = {}, served = false, kept = false } = {}) {
  const dir = join(scratch, name);
  mkdirSync(dir, { recursive: true });
  for (const f of [...(served ? PAGE_FILES : []), ...(kept ? KEEPING_FILES : []), 'ZEPHY.EXE', ...SONGS]) {
    if (f in files) {
      if (files[f]) writeFileSync(join(dir, f), files[f]);
    } else if (existsSync(join(webDir, f))) {
      (served ? symlinkSync : copyFileSync)(join(webDir, f), join(dir, f));
    }
  }
  if (cfg) writeFileSync(join(dir, 'ZEPHY.CFG'), Buffer.from(cfg, 'hex'));
  return dir;
}

// What the headless host shows (and says) after the same keys, in a folder of its own.
function headless(keys, { cfg = '000000', files = {}, name } = {}) {
  const dir = issueFolder(name ?? `headless-${Math.random().toString(36).slice(2)}`, { cfg, files });
  const r = spawnSync(join(binDir, 'zephy-headless'), ['--keys', keys, '--png', 'out.png', '--screen', 'out.txt'], { cwd: dir, encoding: 'utf8' });
  if (r.error) throw r.error;
  const screen = existsSync(join(dir, 'out.txt')) ? readFileSync(join(dir, 'out.txt'), 'utf8') : '';
  return { status: r.status, stderr: r.stderr, screen, png: existsSync(join(dir, 'out.png')) ? readPng(readFileSync(join(dir, 'out.png'))) : null };
}

async function frameOf(page) {
  const f = await page.evaluate('window.zephyFrame()');
  return f && { width: f.width, height: f.height, rgba: Buffer.from(f.rgba, 'base64'), framesShown: f.framesShown };
}

async function sameAsHeadless(page, keys, expected, what) {
  let actual = await frameOf(page);
  let result = actual && expected.png ? compareFrames(actual, expected.png) : { differing: -1, note: 'no frame' };
  // A blinking picture (the cursor) may have been drawn in the other phase of its blink:
  // each frame the page shows next is in the other phase, so the next one or two (a few,
  // should a look come late) are in the headless host's.
  if (result.differing > 0 && (await state(page)).blinking) {
    for (let tries = 0; tries < 4 && result.differing > 0; ++tries) {
      await page.until(`window.zephyState.framesShown > ${actual.framesShown}`, { what: 'the next blink' });
      actual = await frameOf(page);
      result = compareFrames(actual, expected.png);
    }
    result.note += ' (over its blink)';
  }
  check(result.differing === 0, `${what}: the canvas is the headless host's --png of "${keys}" (${result.note})`);
  if (result.differing !== 0 && actual) {
    const base = join(process.env.ZEPHY_TEST_KEEP ?? tmpdir(), `zephy-web-${what.replace(/\W+/g, '-')}`);
    writeFileSync(`${base}-browser.png`, writePng(actual));
    if (expected.png) writeFileSync(`${base}-headless.png`, writePng(expected.png));
    console.log(`  wrote ${base}-browser.png and -headless.png`);
  }
}

// Opens the page with ZEPHY.CFG in the browser's storage as given (null: none), `inject` run
// in each document the tab then loads before any of the page's own script, on a touch
// screen of [width, height, scale] where `touchScreen` says; opened with
// ?test, the page gives the tests its state and its picture (window.zephyState, zephyWaiting
// and zephyFrame), which a reader's page has not.
async function openMagazine(browser, origin, path, cfg, { inject = null, touchScreen = null } = {}) {
  const page = await browser.newPage();
  if (touchScreen) await page.emulateTouchScreen(...touchScreen);
  await page.navigate(`${origin}/storage-setup`);  // a page of the same origin, not the magazine
  await page.evaluate(`localStorage.clear(); ${cfg === null ? '' : `localStorage.setItem(${JSON.stringify(storageKeyOf(path))}, ${JSON.stringify(cfg)});`} true`);
  if (inject) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: inject });
  await page.navigate(`${origin}${path}?test`);
  return page;
}

const state = (page) => page.evaluate('window.zephyState');

// Types `name` once the magazine waits for a key, then waits until it has taken it and
// waits again with its picture on the canvas (or has ended).
async function type(page, name, { repeats = 0 } = {}) {
  const before = await page.until('window.zephyState.waitingForKey && window.zephyState', { what: `a key wait before ${name}` });
  if (repeats) await page.keyHeld(name, repeats); else await page.key(name);
  const pressed = before.keysPressed + 1 + repeats;
  await page.until(`(window.zephyState.keysPressed >= ${pressed} && window.zephyWaiting) ||
                    (window.zephyState.ended && window.zephyState.pictureCurrent)`,
    { what: `the magazine to take ${name} and wait again` });
}

async function walk(browser, origin) {
  // Start screen, menu, a list, an article (scrolled by the keypad and by a held key), back,
  // the section with pictures (reached with the keypad), a picture, a picker, and F10.
  const steps = [
    ['Space', 'the start screen'], ['Space', 'the menu'], ['Enter', 'a list'], ['Enter', 'an article'],
    ['KP2', 'the article one line on (keypad Down, NumLock off)', 'Down'],
    ['Down+3', 'the article four more lines on (Down held: typematic repeats)', 'Down Down Down Down'],
    ['Esc', 'back to the list'], ['Esc', 'back to the menu'],
    ['KP2on', 'the menu\'s second row (keypad 2 with NumLock on)', 'Down'], ['Enter', 'the pictures\' list'],
    ['Down', 'the list, moved'], ['Enter', 'a picture'], ['Esc', 'back from the picture'],
    ['F3', 'the font picker'], ['Down', 'the next font, live'], ['Esc', 'the picker left'],
    ['F10', 'the credits after F10'],
  ];
  const page = await openMagazine(browser, origin, '/index.html', '000000');
  const typed = [];
  let previous = null;
  for (const [key, what, headlessKeys] of steps) {
    typed.push(headlessKeys ?? key);
    const expected = headless(typed.join(' '));
    // A step that changes nothing on the screen would prove nothing about its key.
    if (previous) check(compareFrames(previous, expected.png).differing !== 0, `${what}: the screen changes`);
    previous = expected.png;
    if (key === 'Down+3') await type(page, 'Down', { repeats: 3 });
    else await type(page, key);
    if (key === 'F10') {
      const s = await page.until('window.zephyState.ended', { what: 'the end after F10' });
      check(s.code === 0 && expected.status === 0, `F10 ends the magazine with exit code 0 as headless does (${s.code}, ${expected.status})`);
    }
    await sameAsHeadless(page, typed.join(' '), expected, what);
  }
  await page.close();
}

// Does `action` once the magazine waits for a key, then waits until it has taken one key
// more and waits again with its picture on the canvas (or has ended).
async function byHand(page, action, what) {
  const before = await page.until('window.zephyState.waitingForKey && window.zephyState', { what: `a key wait before ${what}` });
  await action();
  await page.until(`(window.zephyState.keysPressed > ${before.keysPressed} && window.zephyWaiting) ||
                    (window.zephyState.ended && window.zephyState.pictureCurrent)`,
  { what: `the magazine to take ${what} and wait again` });
}

const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// On a phone upright and a tablet on its side: the keys on the screen are shown under the
// picture, which keeps 4:3 in the screen's own pixels and is never covered; from the opening
// to an article and back by taps, swipes and those keys, the canvas is the headless host's
// after the same keys; a key typed hides the keys on the screen, a touch shows them again.
async function touch(browser, origin) {
  const shots = process.env.ZEPHY_WEB_SCREENSHOTS ? resolve(process.env.ZEPHY_WEB_SCREENSHOTS) : scratch;
  for (const { name, screen: [width, height, scale], shotAt } of [
    { name: 'portrait', screen: [390, 844, 3], shotAt: 'a tap: an article' },
    { name: 'landscape', screen: [1024, 768, 2], shotAt: 'back to the menu' },
  ]) {
    const page = await openMagazine(browser, origin, '/index.html', '000000', { touchScreen: [width, height, scale] });
    const canvas = () => page.box('#screen');
    const tapOn = async (selector) => {
      const b = await page.box(selector);
      if (!b) throw new Error(`${selector} is not shown`);
      await page.touch(b.x + b.w / 2, b.y + b.h / 2);
    };
    const swipe = async (dy) => {
      const c = await canvas();
      await page.touch(c.x + c.w / 2, c.y + c.h / 2 - dy / 2, { dy });
    };
    const key = (code) => () => tapOn(`#keys button[data-code="${code}"]`);
    const steps = [
      [() => tapOn('#screen'), 'Enter', 'a tap: the start screen'],
      [() => tapOn('#screen'), 'Enter', 'a tap: the menu'],
      [key('ArrowRight'), 'Right', 'the strip\'s Right: the next section'],
      [() => tapOn('#screen'), 'Enter', 'a tap: its list'],
      [async () => swipe(-(await canvas()).h / 4), 'Down', 'a short swipe up: the list moved down'],
      [() => tapOn('#screen'), 'Enter', 'a tap: an article'],
      [async () => swipe(-(await canvas()).h / 4), 'Down', 'a short swipe up: the article a line on'],
      [async () => swipe(-(await canvas()).h * 0.7), 'PgDn', 'a long swipe up: the article a page on'],
      [async () => swipe((await canvas()).h * 0.7), 'PgUp', 'a long swipe down: the article a page back'],
      [key('End'), 'End', 'the strip\'s End: the article\'s end'],
      [key('Escape'), 'Esc', 'the strip\'s Esc: back to the list'],
      [key('Escape'), 'Esc', 'back to the menu'],
    ];
    await page.until('window.zephyState.firstFrameAt', { what: 'the first frame' });
    const status = await page.evaluate(statusShown);
    check(/press a key or tap to begin; sound starts then/i.test(status), `${name}: the line under the picture says how to begin (${JSON.stringify(status)})`);
    const typed = [];
    let previous = null;
    for (const [action, headlessKey, what] of steps) {
      typed.push(headlessKey);
      const expected = headless(typed.join(' '));
      if (previous) check(compareFrames(previous, expected.png).differing !== 0, `${name}, ${what}: the screen changes`);
      previous = expected.png;
      await byHand(page, action, what);
      await sameAsHeadless(page, typed.join(' '), expected, `${name}, ${what}`);
      if (what === shotAt) {
        // After the browser's own moment of showing the tapped key pressed.
        await new Promise((r) => setTimeout(r, 300));
        const file = join(shots, `web-touch-${name}.png`);
        writeFileSync(file, await page.screenshot());
        console.log(`  the page on the ${name} screen: ${file}`);
      }
    }
    const [c, strip, line, stage] = [await canvas(), await page.box('#keys'), await page.box('#bar'), await page.box('#stage')];
    const shape = await page.evaluate(`(() => { const c = document.getElementById('screen'); return { pw: c.width, ph: c.height }; })()`);
    check(strip !== null && !overlaps(c, strip) && !overlaps(c, line) && strip.y + strip.h <= height + 0.5,
      `${name}: the keys (${JSON.stringify(strip)}) and the line (${JSON.stringify(line)}) are under the picture (${JSON.stringify(c)}), not over it`);
    check(Math.abs(c.w * 3 - c.h * 4) <= 4 && Math.abs(c.w - Math.floor(Math.min(stage.w, stage.h * 4 / 3))) <= 1 && shape.pw === Math.round(c.w * scale) && shape.ph === Math.round(c.h * scale),
      `${name}: the picture is 4:3, as large as the room above the keys (${stage.w}x${stage.h}) allows: ${c.w}x${c.h} CSS pixels, ${shape.pw}x${shape.ph} on the screen`);
    if (name === 'portrait') {
      await page.key('F1');
      await page.until('document.getElementById("keys").hidden', { what: 'the keys on the screen hidden after a typed key' });
      const room = await page.box('#stage');
      check(room.h === height && room.w === width, `a typed key hides the keys on the screen; the picture has all the window (${room.w}x${room.h})`);
      await page.touch(5, 5);
      await page.until('!document.getElementById("keys").hidden', { what: 'the keys on the screen back after a touch' });
      check(true, 'a touch shows the keys on the screen again');
    }
    await page.close();
  }
}

// The network on and off for the page and for its service worker, whose own fetches the
// page's emulated conditions do not reach.
function network(browser, page) {
  const workers = new Map();
  return async (online) => {
    const conditions = { offline: !online, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
    await page.send('Network.emulateNetworkConditions', conditions);
    const { targetInfos } = await browser.send('Target.getTargets');
    for (const t of targetInfos.filter((t) => t.type === 'service_worker')) {
      if (!workers.has(t.targetId)) {
        const { sessionId } = await browser.send('Target.attachToTarget', { targetId: t.targetId, flatten: true });
        await browser.send('Network.enable', {}, sessionId);
        workers.set(t.targetId, sessionId);
      }
      await browser.send('Network.emulateNetworkConditions', conditions, workers.get(t.targetId));
    }
    return workers.size;
  };
}

// The files the page's tab was given since `since`, each with whether its service worker gave it.
function answers(browser, page) {
  const seen = new Map();
  browser.listeners.add((m) => {
    if (m.sessionId === page.sessionId && m.method === 'Network.responseReceived') {
      seen.set(new URL(m.params.response.url).pathname.replace(/^.*\//, ''), !!m.params.response.fromServiceWorker);
    }
  });
  return seen;
}

// Installable, and kept after one visit: with the network off (for the page and its service
// worker, and nothing reaching the server) a reload runs the magazine from the kept files, the
// canvas the headless host's; back online, a new ZEPHY.EXE on the server is the one the next
// visit reads, and the one kept for the next time offline.
async function offline(browser, origin, _rows, server) {
  const folder = '/offline/';
  const page = await openMagazine(browser, origin, `${folder}index.html`, '000000');
  await page.send('Network.enable');
  const given = answers(browser, page);
  const manifest = await page.send('Page.getAppManifest');
  const parsed = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && parsed.name === 'Zephyrine' && parsed.theme_color && parsed.start_url,
    `the page names its manifest, which reads without errors: ${JSON.stringify(manifest.errors)} (${parsed.name}, ${parsed.theme_color})`);
  const icons = await page.evaluate(`Promise.all(${JSON.stringify((parsed.icons ?? []).map((i) => i.src))}.map(async (src) => {
    const b = await createImageBitmap(await (await fetch(src)).blob()); return src + ' ' + b.width + 'x' + b.height; }))`);
  check(icons.includes('icon-192.png 192x192') && icons.includes('icon-512.png 512x512'), `its icons are the project's, 192 and 512 pixels square (${icons.join(', ')})`);
  const everything = ['index.html', 'zephy.js', 'zephy.wasm', 'ZEPHY.EXE', ...SONGS];
  const keptFiles = `(async () => { const kept = [];
    for (const name of await caches.keys()) for (const r of await (await caches.open(name)).keys()) kept.push(new URL(r.url).pathname);
    return kept; })()`;
  const kept = await page.until(`${keptFiles}.then((kept) => ${JSON.stringify(everything.map((f) => folder + f))}.every((f) => kept.includes(f)) && kept)`,
    { what: 'the service worker to keep the page, its program, the issue and the songs' });
  check(true, `after one visit the browser keeps ${kept.length} files: ${kept.join(' ')}`);
  await page.until('navigator.serviceWorker.controller !== null', { what: 'the service worker to serve the page' });

  const turn = network(browser, page);
  const visit = async (what, keys, expected, offlineNow) => {
    given.clear();
    const asked = server.requests.length;
    await page.reload();
    for (const k of keys.split(' ')) await type(page, k);
    await sameAsHeadless(page, keys, expected, what);
    const fromWorker = everything.filter((f) => given.get(f) === true);
    if (offlineNow) {
      // The browser's own look for a newer service_worker.js, outside the page's and the
      // worker's network, may reach it: nothing the magazine reads.
      const reached = server.requests.slice(asked).filter((path) => path !== `${folder}service_worker.js`);
      check(reached.length === 0, `${what}: nothing of the page's reached the server (${reached.join(' ')})`);
      check(fromWorker.length === everything.length, `${what}: every file came from the service worker (${fromWorker.join(' ')})`);
    } else {
      check(server.requests.slice(asked).includes(`${folder}ZEPHY.EXE`), `${what}: ZEPHY.EXE was asked of the server`);
    }
  };
  const keys = 'Space Space Enter';
  const before = headless(keys);
  const workers = await turn(false);
  check(workers > 0, `the network is off for the page and its service worker (${workers})`);
  await visit('offline after one visit', keys, before, true);

  // A new issue on the server: the first article's title (40 bytes behind the index's first
  // count) is another.
  const exe = readFileSync(join(webDir, 'ZEPHY.EXE'));
  const issueAt = Number(/issue at (\d+)/.exec(spawnSync(join(binDir, 'zephy-pack'), ['list', join(webDir, 'ZEPHY.EXE')], { encoding: 'utf8' }).stdout ?? '')?.[1]);
  const next = Buffer.from(exe);
  next.fill(0, issueAt + 2, issueAt + 42);
  next.write('The next issue, put in place', issueAt + 2, 'latin1');
  const served = join(scratch, 'served-offline', 'ZEPHY.EXE');
  rmSync(served);
  writeFileSync(served, next);
  const after = headless(keys, { files: { 'ZEPHY.EXE': next } });
  check(compareFrames(before.png, after.png).differing !== 0, 'the new issue shows another list');
  await turn(true);
  await visit('online again, with a new ZEPHY.EXE on the server', keys, after, false);
  await turn(false);
  await visit('offline again: the kept issue is the new one', keys, after, true);
  await page.close();
}

// The screen's text as a person takes it, from the headless host's --screen: the ends of
// lines trimmed, the blank lines at the end cut (the window's copy, host::readableText).
function readable(screen) {
  const lines = screen.split('\n').map((line) => line.trimEnd());
  while (lines.length && !lines[lines.length - 1]) lines.pop();
  return lines.map((line) => line + '\n').join('');
}

// What the page's live region and the accessibility tree hold.
const spokenNow = `(() => ({ highlight: document.getElementById('spoken-highlight').textContent,
  lines: Array.from(document.getElementById('spoken-lines').children, (p) => p.textContent) }))()`;

async function accessibleNames(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: n.name?.value ?? '' }));
}

// Text for a screen reader: the canvas is an image with a name; a live region says what the
// screen says once it is still, and never again while it stays so (fewer reads than the
// pictures of a held key's scroll); a moved highlight (the menu's, a list's) is said; an
// article's lines are in the accessibility tree; a picture is named by the title highlighted
// before it; Ctrl+Insert, Ctrl+Shift+C and the Copy text button put the screen's text on the
// clipboard, as the window's copy does, without the key reaching the magazine.
async function reading(browser, origin) {
  const page = await openMagazine(browser, origin, '/index.html', '000000');
  await browser.send('Browser.grantPermissions', { origin, permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.send('Accessibility.enable');
  const listing = spawnSync(join(binDir, 'zephy-pack'), ['list', join(webDir, 'ZEPHY.EXE')], { encoding: 'utf8' }).stdout ?? '';
  // zephy-pack list: section, entry, type, lines, offset, size, then the title in its column.
  const titleAt = listing.split('\n')[1]?.indexOf('title');
  const titleOf = (section, entry) => listing.split('\n').find((l) => new RegExp(`^\\s*${section}\\s+${entry}\\s`).test(l))?.slice(titleAt, titleAt + 40).trim();

  const canvasName = async () => (await accessibleNames(page)).find((n) => n.role === 'image' || n.role === 'img')?.name;
  const opening = await page.until(`document.getElementById('screen').getAttribute('aria-label').includes('opening') &&
    document.getElementById('screen').getAttribute('aria-label')`, { what: 'the opening picture named' });
  check(await canvasName() === opening, `the canvas is an image named "${opening}" in the accessibility tree`);

  for (const k of ['Space', 'Space']) await type(page, k);
  await page.until(`${spokenNow}.lines.some((l) => l.includes('Introduction'))`, { what: "the menu's lines in the live region" });
  await page.evaluate(`window.spokenBatches = 0; new MutationObserver(() => ++window.spokenBatches)
    .observe(document.getElementById('spoken'), { childList: true, subtree: true, characterData: true }); true`);
  await new Promise((r) => setTimeout(r, 1000));
  check(await page.evaluate('window.spokenBatches') === 0, 'the menu standing still, the live region stays as it is');

  const said = async (what, expected) => {
    const got = await page.until(`(() => { const h = ${spokenNow}.highlight; return h === ${JSON.stringify(expected)} && h; })()`,
      { what: `the live region to say ${JSON.stringify(expected)}` }).catch(() => null);
    check(got === expected, `${what}: the live region says ${JSON.stringify(expected)} (${JSON.stringify(got ?? (await page.evaluate(spokenNow)).highlight)})`);
  };
  await type(page, 'Right');
  await said("the menu's highlight moved right", 'uRQ');
  await type(page, 'Enter');
  await type(page, 'Down');
  await said("the list's highlight moved down", titleOf(1, 1));
  await type(page, 'Enter');
  const article = headless('Space Space Right Enter Down Enter');
  const articleLines = article.screen.split('\n').filter((l) => /^[\x20-\x7e]*[a-z][\x20-\x7e]*$/.test(l) && l.trim().length > 20)
    .map((l) => l.replace(/\s+/g, ' ').trim());
  await page.until(`${spokenNow}.lines.includes(${JSON.stringify(articleLines[articleLines.length - 1])})`, { what: "the article's lines in the live region" });
  const names = new Set((await accessibleNames(page)).map((n) => n.name));
  const missing = articleLines.filter((l) => !names.has(l));
  check(articleLines.length >= 5 && missing.length === 0, `the accessibility tree holds the article's ${articleLines.length} lines of prose${missing.length ? `; not: ${JSON.stringify(missing)}` : ''}`);

  const before = await page.evaluate('[window.spokenBatches, window.zephyState.screenChanges]');
  await type(page, 'Down', { repeats: 8 });
  const scrolled = headless('Space Space Right Enter Down Enter' + ' Down'.repeat(9));
  const lastLine = readable(scrolled.screen).trimEnd().split('\n').map((l) => l.replace(/\s+/g, ' ').trim()).filter((l) => /^[\x20-\x7e]*[a-z]/.test(l)).pop();
  await page.until(`${spokenNow}.lines.includes(${JSON.stringify(lastLine)})`, { what: 'the scrolled article in the live region' });
  await new Promise((r) => setTimeout(r, 400));
  const after = await page.evaluate('[window.spokenBatches, window.zephyState.screenChanges]');
  check(after[0] - before[0] < after[1] - before[1], `a held Down scrolled ${after[1] - before[1]} pictures and the live region changed ${after[0] - before[0]} times`);

  const clipboard = () => page.evaluate('navigator.clipboard.readText()');
  const expected = readable(scrolled.screen);
  const keys = (await state(page)).keysPressed;
  for (const [what, copy] of [
    ['Ctrl+Insert', () => page.key('Insert', 2)],
    ['Ctrl+Shift+C', () => page.key('C', 10)],
    ['the Copy text button', async () => {
      const b = await page.box('#copy');
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, x: b.x + b.w / 2, y: b.y + b.h / 2, button: 'left', clickCount: 1 });
      }
    }],
  ]) {
    await page.evaluate("navigator.clipboard.writeText('')");
    await copy();
    const got = await page.until(`navigator.clipboard.readText().then((t) => t !== '' && t)`, { what: `the clipboard after ${what}` }).catch(() => '');
    check(got === expected, `${what} puts the screen's text on the clipboard, as the window's copy does${got === expected ? '' : `: ${JSON.stringify(got.slice(0, 200))}`}`);
  }
  check((await state(page)).keysPressed === keys, 'the copy keys do not reach the magazine');

  // A picture, named by the title highlighted when it was opened: the first section's last
  // entry, opened at once after End.
  const last = listing.split('\n').filter((l) => /^\s*0\s+\d+\s/.test(l)).pop() ?? '';
  check(/\sPicture\s/.test(last), `the first section ends with a picture: ${last.trim()}`);
  for (const k of ['Esc', 'Esc', 'Left', 'Enter']) await type(page, k);
  await page.key('End');
  await type(page, 'Enter');
  const name = `Picture: ${last.slice(titleAt, titleAt + 40).trim()}`;
  await page.until(`document.getElementById('screen').getAttribute('aria-label') === ${JSON.stringify(name)}`, { what: `the canvas named ${name}` }).catch(() => {});
  check(await canvasName() === name && name.includes('(picture)'), `the picture is an image named "${name}" (${await canvasName()})`);
  const typed = 'Space Space Right Enter Down Enter' + ' Down'.repeat(9) + ' Esc Esc Left Enter End Enter';
  await sameAsHeadless(page, typed, headless(typed), 'the picture');
  await page.close();
}

// What the page says where the magazine cannot: how to begin; that a click on the picture
// is the key that goes on where any key does (the opening, the start screen), and no key
// elsewhere; how the credits close, which a click then does; and, opened as a file, how to
// serve the folder instead of loading for ever.
async function messages(browser, origin) {
  const page = await openMagazine(browser, origin, '/index.html', '000000');
  await page.until('window.zephyWaiting', { what: 'the opening' });
  const begin = await page.evaluate(statusShown);
  check(begin === 'Press a key or tap to begin; sound starts then.', `at first the line under the picture says how to begin (${JSON.stringify(begin)})`);
  const click = async () => {
    const c = await page.box('#screen');
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, x: c.x + c.w / 2, y: c.y + c.h / 2, button: 'left', clickCount: 1 });
    }
  };
  await byHand(page, click, 'a click on the opening');
  await sameAsHeadless(page, 'Enter', headless('Enter'), 'a click on the opening: the start screen');
  check(await page.evaluate(statusShown) === '', 'the line says nothing more once begun');
  await byHand(page, click, 'a click on the start screen');
  await sameAsHeadless(page, 'Enter Enter', headless('Enter Enter'), 'a click on the start screen: the menu');
  const keys = (await state(page)).keysPressed;
  await click();
  await new Promise((r) => setTimeout(r, 300));
  check((await state(page)).keysPressed === keys, 'a click on the menu is no key');
  await type(page, 'F10');
  await page.until('window.zephyState.ended', { what: 'the end after F10' });
  const credits = await page.evaluate(statusShown);
  check(/press a key or tap to close the credits/i.test(credits), `at the credits the line says how they close (${JSON.stringify(credits)})`);
  await page.evaluate('window.beforeTheClick = true');
  await click();
  await page.until('!window.beforeTheClick && window.zephyState && window.zephyWaiting && window.zephyState.keysPressed === 0',
    { what: 'the magazine started again after a click on the credits' });
  check(true, 'a click on the credits closes them: the magazine starts again');
  await page.close();

  const file = await browser.newPage();
  await file.navigate(`file://${webDir}/index.html`);
  const shown = await file.until(messageShown, { what: 'a message on the page opened as a file' });
  check(shown.includes(`${SERVE_ADVICE}${webDir} 8000, then open http://127.0.0.1:8000/`),
    `opened as a file, the page says how to serve its folder (${JSON.stringify(shown)})`);
  check(!/loading/i.test(await file.evaluate(statusShown)), 'opened as a file, the page does not say it is loading');
  await file.close();
}

async function sound(browser, origin) {
  // Song 1 stored: the music starts after the start screen.
  const page = await openMagazine(browser, origin, '/index.html', '000001');
  await type(page, 'Space');  // the first key: sound may start
  await type(page, 'Space');
  // What the page plays is read now; what the timer sent, at the page's last wake, along with
  // when that was (the monitor's frame) and how far the timer then ran ahead.
  const reading = '(({ frame, samplesSent, framesAhead, framesDropped, audioRate, audio }) => ' +
    '({ now: performance.now(), frame, samplesSent, framesAhead, framesDropped, audioRate, played: audio.played }))(window.zephyState)';
  const first = await page.until(`window.zephyState.audioRate && window.zephyState.samplesSent > 8000 && ${reading}`,
    { what: 'the music to sound' });
  // Every block the page hands to its output, as it was handed over.
  await page.evaluate(`(() => { const play = Zephy.audio.play; window.zephyBlocks = [];
    Zephy.audio.play = function (first, samples) { zephyBlocks.push([first, samples.slice()]); return play.call(this, first, samples); };
    window.zephyRecorded = () => { Zephy.audio.play = play; return zephyBlocks; }; })()`);
  const seconds = 5;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const last = await page.evaluate(reading);
  const elapsed = (last.now - first.now) / 1000;
  const timerTime = (r) => r.frame / 70.086 + r.framesAhead / r.audioRate;
  const timerElapsed = timerTime(last) - timerTime(first);
  const dacRate = (last.samplesSent - first.samplesSent) / timerElapsed;
  const outRate = (last.played - first.played) / elapsed;
  check(Math.abs(dacRate / 8007.9 - 1) < 0.02, `the timer sent ${last.samplesSent - first.samplesSent} samples in ${timerElapsed.toFixed(2)} s: ${dacRate.toFixed(0)} a second, the emulated 8008`);
  check(Math.abs(outRate / first.audioRate - 1) < 0.05, `the page played ${outRate.toFixed(0)} frames a second at ${first.audioRate} Hz`);
  check(first.framesAhead > 0 && last.framesAhead > 0, `the timer runs ahead of what plays (${first.framesAhead} and ${last.framesAhead} frames ahead)`);
  console.log(`  ${last.framesDropped} frames made too late to play; the output: ${JSON.stringify(await page.evaluate('window.zephyState.audio'))}`);
  // The blocks are one stream, and the browser plays each from its own frame sample for sample,
  // at the page's rate and at the other usual one: scheduled as the page schedules them, into
  // an offline context at the same frames, they come out as they went in. So does noise cut
  // into blocks of 997 frames, whose many first frames meet times that round down (a block
  // started a hair early is played interpolated, which music this smooth seldom shows).
  const heard = await page.evaluate(`(async () => {
    const blocks = zephyRecorded(), rate = Zephy.audio.context.sampleRate;
    let unbroken = true;
    for (let i = 1; i < blocks.length; ++i) unbroken = unbroken && blocks[i][0] === blocks[i - 1][0] + blocks[i - 1][1].length;
    const noise = [];
    for (let f = 480000, seed = 1; f < 680000; f += 997) {
      const samples = new Float32Array(997);
      for (let i = 0; i < samples.length; ++i) samples[i] = (seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 31 - 1;
      noise.push([f, samples]);
    }
    const differing = [];
    for (const [what, stream] of [["the page's", blocks], ['noise', noise]]) {
      for (const r of [rate, rate === 48000 ? 44100 : 48000]) {
        const start = stream[0][0], end = stream[stream.length - 1][0] + stream[stream.length - 1][1].length;
        const offline = new OfflineAudioContext(1, end + 128, r);
        for (const [f, samples] of stream) zephySchedule(offline, f, samples, 0);
        const out = (await offline.startRendering()).getChannelData(0);
        let n = 0;
        for (const [f, samples] of stream) for (let i = 0; i < samples.length; ++i) n += out[f + i] !== samples[i];
        for (let i = 0; i < start; ++i) n += out[i] !== 0;
        differing.push(what + ' at ' + r + ' Hz: ' + n);
      }
    }
    return { blocks: blocks.length, frames: blocks[blocks.length - 1][0] + blocks[blocks.length - 1][1].length - blocks[0][0], unbroken, differing };
  })()`);
  check(heard.blocks > 5 && heard.unbroken, `the page handed its output ${heard.blocks} blocks in one unbroken stream of ${heard.frames} frames`);
  check(heard.differing.every((d) => d.endsWith(': 0')), `the browser plays them sample for sample (samples differing: ${heard.differing.join(', ')})`);
  await page.close();
}

async function reload(browser, origin) {
  const page = await openMagazine(browser, origin, '/index.html', '000000');
  for (const k of ['Space', 'Space', 'F3', 'Down', 'Enter']) await type(page, k);
  await page.reload();
  const stored = await page.evaluate(`localStorage.getItem(${JSON.stringify(storageKeyOf('/index.html'))})`);
  check(stored === '010000', `the reload kept the font chosen in ZEPHY.CFG in the browser's storage (${stored})`);
  for (const k of ['Space', 'Space']) await type(page, k);
  await sameAsHeadless(page, 'Space Space', headless('Space Space', { cfg: '010000' }), 'the menu after the reload, in the chosen font');
  await page.close();
}

// The fix the page names where it cannot fetch what it runs.
const SERVE_ADVICE = 'python3 -m http.server --bind 127.0.0.1 -d ';
const messageShown = `(() => { const m = document.getElementById('message'); return m && !m.hidden ? m.textContent : ''; })()`;
const statusShown = `(() => { const s = document.getElementById('status'); return s && !s.hidden ? s.textContent : ''; })()`;
const STILL_RUNNING = 100;  // the headless host's status when the magazine waited after the last key

// Each row of badInput(), opened as a reader would open it. A row that reaches the magazine is
// checked against the headless host given the same files and keys: where the host ends with
// the magazine's message, the page shows that message and exit code; where it runs on, the
// page runs on; either way its picture is the host's. A row whose page cannot start must name
// the file that failed. None may leave the page saying it is loading, nor throw in it.
async function errors(browser, origin, rows) {
  for (const row of rows) {
    const page = await openMagazine(browser, origin, `/${row.name}/`, row.cfg ?? '000000', { inject: row.storage?.inject });
    try {
      if (row.storage) {
        check(await page.evaluate(`(() => { try { ${row.storage.fails}; return false; } catch (e) { return true; } })()`),
          `${row.what}: the fault is in force in the page (${row.storage.fails} throws)`);
      }
      if (row.pageFails) {
        const shown = await page.until(messageShown, { what: `a message for ${row.what}` });
        check(shown.includes(row.pageFails), `${row.what}: the page says what failed (${JSON.stringify(shown)})`);
      } else {
        const keys = row.keys ?? '';
        const expected = headless(keys, { cfg: 'starts' in row ? row.starts : row.cfg ?? '000000', files: row.files, name: `headless-${row.name}` });
        if (keys) {
          for (const k of keys.split(' ')) await type(page, k);
        } else {
          await page.until('window.zephyWaiting || (window.zephyState.ended && window.zephyState.pictureCurrent)',
            { what: `the magazine to wait or end with ${row.what}` });
        }
        const ended = (await state(page)).ended;
        const shown = await page.evaluate(messageShown);
        if (expected.status === STILL_RUNNING) {
          check(!ended && !shown, `${row.what}: the magazine runs on, as headless does (${JSON.stringify(ended)}, ${JSON.stringify(shown)})`);
        } else {
          check(ended && ended.code === expected.status, `${row.what}: exit code ${ended?.code}, as headless (${expected.status})`);
          check(expected.stderr.length > 0 && shown.includes(expected.stderr.trim()) && shown.includes(`exit code ${expected.status}`),
            `${row.what}: the page shows the magazine's own message ${JSON.stringify(expected.stderr.trim())} (${JSON.stringify(shown)})`);
        }
        for (const words of [].concat(row.shows ?? [])) check(shown.includes(words), `${row.what}: the page says ${JSON.stringify(words)}`);
        await sameAsHeadless(page, keys, expected, row.what);
        if (row.then) await row.then(page, row, expected);
        const thrown = page.console.filter((line) => line.startsWith('exception:'));
        check(thrown.length === 0, `${row.what}: nothing was thrown in the page${thrown.length ? `: ${thrown.join('; ')}` : ''}`);
      }
      const said = await page.evaluate(statusShown);
      check(!/loading/i.test(said), `${row.what}: the page no longer says it is loading (${JSON.stringify(said)})`);
    } catch (e) {
      check(false, `${row.what}: ${e.message}`);
    }
    await page.close();
  }
}

// Song 1, chosen in place of the song that failed, sounds.
async function musicSounds(page, row) {
  const sent = await page.until('window.zephyState.samplesSent > 8000 && window.zephyState.samplesSent',
    { what: `the music of the next song after ${row.what}` });
  check(sent > 8000, `${row.what}: the next song chosen sounds (${sent} samples sent)`);
}

// The choice holds while the page is open (the menu in the new font, the headless host's) and
// goes with it: after a reload the magazine starts as it did before the choice.
async function choiceNotKept(page, row, chosen) {
  await page.reload();
  for (const k of ['Space', 'Space']) await type(page, k);
  const before = headless('Space Space', { cfg: row.starts, files: row.files });
  check(compareFrames(before.png, chosen.png).differing !== 0, `${row.what}: the choice shows on the menu`);
  await sameAsHeadless(page, 'Space Space', before, `${row.what}: after a reload, the menu as before the choice`);
}

async function pageItself(browser, origin) {
  // A reader's page, opened without ?test, has none of the tests' hooks.
  const reader = await browser.newPage();
  await reader.navigate(`${origin}/index.html`);
  await reader.until('typeof Zephy === "object"', { what: "the page's script" });
  check(await reader.evaluate("!('zephyState' in window || 'zephyWaiting' in window || 'zephyFrame' in window)"),
    "a reader's page has no window.zephyState, zephyWaiting or zephyFrame");
  await reader.close();
  const page = await openMagazine(browser, origin, '/index.html', '000000');
  await type(page, 'Space');
  check(await page.evaluate('document.getElementById("keys").hidden'), 'with a mouse and a keyboard, the page shows no keys on the screen');
  // 4:3, as large as fits and centred, in the screen's own pixels, at any size.
  for (const [width, height, scale] of [[1024, 768, 1], [1366, 600, 1], [700, 900, 2], [1000, 650, 1.5]]) {
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: false });
    await page.until(`document.getElementById('screen').style.width === Math.floor(Math.min(${width}, ${height} * 4 / 3)) + 'px'`,
      { what: `the picture resized for ${width}x${height}` });
    const box = await page.evaluate(`(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect();
      return { w: r.width, h: r.height, x: r.left, y: r.top, pw: c.width, ph: c.height }; })()`);
    const fits = Math.abs(box.w - Math.min(width, Math.floor(height * 4 / 3))) <= 1 && box.h <= height &&
      Math.abs(box.w * 3 - box.h * 4) <= 4 && Math.abs(box.x - (width - box.w) / 2) <= 1 && Math.abs(box.y - (height - box.h) / 2) <= 1;
    check(fits && box.pw === Math.round(box.w * scale) && box.ph === Math.round(box.h * scale),
      `${width}x${height} at ${scale}x: the picture is ${box.w}x${box.h}, centred, in ${box.pw}x${box.ph} pixels`);
  }
  await page.send('Emulation.clearDeviceMetricsOverride');
  // Alt+Enter, as in the window, and the button: fullscreen on and off; neither reaches the PC.
  const keys = (await state(page)).keysPressed;
  await page.key('Enter', 1);
  await page.until('document.fullscreenElement', { what: 'fullscreen after Alt+Enter' });
  await page.key('Enter', 1);
  await page.until('!document.fullscreenElement', { what: 'fullscreen off after Alt+Enter' });
  check(true, 'Alt+Enter turns fullscreen on and off');
  const button = await page.evaluate(`(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x: button.x, y: button.y, button: 'left', clickCount: 1 });
  }
  await page.until('document.fullscreenElement', { what: 'fullscreen after the button' });
  check(true, 'the button turns fullscreen on');
  // The browser's own shortcuts (Ctrl+...) stay the browser's.
  await page.key('Space', 2);
  await new Promise((r) => setTimeout(r, 300));
  check((await state(page)).keysPressed === keys, 'Alt+Enter and Ctrl+Space do not reach the PC');
  await page.close();
}

// Bad input, a row each, served from a folder of its own at /NAME/: the good files but for
// `files` (other bytes, or null: the server answers 404); ZEPHY.CFG in the browser's storage
// as `cfg`, and as `starts` where the storage does not give it back; `storage` a fault put into
// the browser's storage before the page's script runs (and a statement it makes throw); `keys`
// to reach the damage; `cut` the files whose connection the server drops. `pageFails` is the
// file a page that cannot start must name, `shows` more the page must say, `then` a step
// after the keys.
function badInput() {
  const exe = readFileSync(join(webDir, 'ZEPHY.EXE'));
  const listing = spawnSync(join(binDir, 'zephy-pack'), ['list', join(webDir, 'ZEPHY.EXE')], { encoding: 'utf8' });
  const issueAt = Number(/issue at (\d+)/.exec(listing.stdout ?? '')?.[1]);
  if (!issueAt) throw new Error(`zephy-pack list did not say where the issue is: ${listing.stdout}${listing.stderr}`);
  const overwritten = (at, bytes) => {
    const b = Buffer.from(exe);
    b.set(bytes, at);
    return b;
  };
  // The index begins with the first section's count (2 bytes), then its entries: a title and
  // an author of 40 bytes each, then the article's offset in the data (4 bytes).
  const firstOffset = issueAt + 2 + 80;
  const song = readFileSync(join(webDir, 'zephy3.mod'));
  const wasm = readFileSync(join(webDir, 'zephy.wasm'));
  const choose = 'Space Space F3 Down Enter';
  return [
    { name: 'exe-missing', what: 'no ZEPHY.EXE (a 404)', files: { 'ZEPHY.EXE': null },
      shows: ['ZEPHY.EXE did not load: the server answered 404', 'Put ZEPHY.EXE beside this page on the server', SERVE_ADVICE] },
    // The server drops the connection: the magazine sees no ZEPHY.EXE, as headless does without one.
    { name: 'exe-unreachable', what: 'ZEPHY.EXE not given (the connection dropped)', files: { 'ZEPHY.EXE': null }, cut: ['ZEPHY.EXE'],
      shows: ['ZEPHY.EXE did not load: Failed to fetch', 'Is the server still running?', SERVE_ADVICE] },
    { name: 'exe-empty', what: 'a ZEPHY.EXE of zero bytes', files: { 'ZEPHY.EXE': Buffer.alloc(0) } },
    { name: 'exe-index-cut', what: 'a ZEPHY.EXE cut short inside its index', files: { 'ZEPHY.EXE': exe.subarray(0, issueAt + 40) } },
    { name: 'exe-count', what: "a ZEPHY.EXE with its index's first count overwritten",
      files: { 'ZEPHY.EXE': overwritten(issueAt, [0xff, 0xff]) } },
    { name: 'exe-offset', what: "a ZEPHY.EXE with its first article's offset overwritten", keys: 'Space Space Enter Enter',
      files: { 'ZEPHY.EXE': overwritten(firstOffset, [0xff, 0xff, 0xff, 0x7f]) } },
    // Runs, until an article beyond the cut (the first of the menu's second row) is opened.
    { name: 'exe-half', what: 'a ZEPHY.EXE cut to half its length', keys: 'Space Space Down Enter Enter',
      files: { 'ZEPHY.EXE': exe.subarray(0, exe.length >> 1) } },
    { name: 'js-missing', what: 'no zephy.js', files: { 'zephy.js': null }, pageFails: 'zephy.js' },
    { name: 'wasm-missing', what: 'no zephy.wasm', files: { 'zephy.wasm': null }, pageFails: 'zephy.wasm' },
    { name: 'wasm-cut', what: 'a zephy.wasm cut to half its length', files: { 'zephy.wasm': wasm.subarray(0, wasm.length >> 1) },
      pageFails: 'zephy.wasm' },
    // Song 3 chosen in ZEPHY.CFG; the reader then picks song 1.
    { name: 'song-missing', what: 'no zephy3.mod (a 404), song 3 chosen', cfg: '000003', files: { 'zephy3.mod': null },
      keys: 'Space Space F4 Up Up Enter', then: musicSounds },
    { name: 'song-cut', what: 'a zephy3.mod cut short in its patterns, song 3 chosen', cfg: '000003',
      files: { 'zephy3.mod': song.subarray(0, 1500) }, keys: 'Space Space F4 Up Up Enter', then: musicSounds },
    // The font chosen is 1 in ZEPHY.CFG; the reader then picks the next.
    { name: 'storage-refused', what: 'storage refused (private browsing, site data blocked)', cfg: '010000', starts: null,
      storage: { inject: `for (const name of ['localStorage', 'sessionStorage', 'indexedDB']) {
          Object.defineProperty(window, name, { configurable: true,
            get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); } });
        }`, fails: 'localStorage' },
      keys: choose, then: choiceNotKept },
    { name: 'storage-full', what: 'storage full (every write over its quota)', cfg: '010000', starts: '010000',
      storage: { inject: `Storage.prototype.setItem = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };`, fails: "localStorage.setItem('probe', '')" },
      keys: choose, then: choiceNotKept },
    { name: 'storage-unreadable', what: 'storage that fails every read (a damaged profile)', cfg: '010000', starts: null,
      storage: { inject: `Storage.prototype.getItem = function () {
          throw new DOMException('The storage could not be read.', 'UnknownError'); };`, fails: "localStorage.getItem('probe')" },
      keys: choose, then: choiceNotKept },
    { name: 'storage-junk', what: 'a ZEPHY.CFG in the storage that is not hex', cfg: 'zz0100', starts: null, keys: 'Space Space' },
  ];
}

const cases = { walk, sound, reload, errors, page: pageItself, touch, offline, reading, messages };
// Folders of their own that a case's server serves beside build/web/.
const routesOf = {
  errors: (rows) => Object.fromEntries(rows.map((row) => [`/${row.name}/`, issueFolder(`served-${row.name}`, { files: row.files, served: true })])),
  offline: () => ({ '/offline/': issueFolder('served-offline', { served: true, kept: true }) }),
};
if (!cases[caseName]) {
  console.error(`usage: browser_test.mjs ${Object.keys(cases).join('|')} WEB_DIR BIN_DIR`);
  process.exit(64);
}

let browser = null, server = null, status = 0;
try {
  const rows = caseName === 'errors' ? badInput() : [];
  server = await serve(webDir, routesOf[caseName]?.(rows) ?? {}, { cut: rows.flatMap((row) => (row.cut ?? []).map((f) => `/${row.name}/${f}`)) });
  browser = await Browser.launch();
  console.log(`${browser.version.product} at ${server.origin}`);
  await cases[caseName](browser, server.origin, rows, server);
  status = failures ? 1 : 0;
} catch (e) {
  if (e instanceof BrowserUnavailable) {
    console.log(`skipped: ${e.message}`);
    status = SKIP;
  } else {
    console.log(`FAILED: ${e.stack ?? e}`);
    ++failures;
    status = 1;
  }
}
if (browser) await browser.close();
if (server) server.close();
rmSync(scratch, { recursive: true, force: true });
if (status !== SKIP) console.log(`${checks - failures} passed, ${failures} failed`);
process.exit(status);

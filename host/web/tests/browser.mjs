// A real browser for the page's tests and figures, with nothing from npm: Debian's chromium,
// headless, driven over the DevTools protocol on a pipe (--remote-debugging-pipe: JSON
// messages ending in a NUL byte, ours on its fd 3, its own on fd 4), and a small static
// server on the loopback address, as any web server would serve build/web/.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';

export class BrowserUnavailable extends Error {}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port; `routes` maps a path to a folder of its own;
// a request for a path in `cut` has its connection dropped, as a server gone away does.
// `requests` lists every path asked for, in order.
export function serve(root, routes = {}, { cut = [] } = {}) {
  const requests = [];
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(path);
    if (cut.includes(path)) {
      req.socket.destroy();
      return;
    }
    let base = root;
    for (const [prefix, folder] of Object.entries(routes)) {
      if (path.startsWith(prefix)) {
        base = folder;
        path = path.slice(prefix.length - 1);
        break;
      }
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = join(base, normalize(path).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(base) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>Not here</title>');
      return;
    }
    // As a plain static server answers: the file's type, length and date.
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      'Content-Length': body.length, 'Last-Modified': statSync(file).mtime.toUTCString() });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ origin: `http://127.0.0.1:${server.address().port}`, requests, close: () => server.close() });
    });
  });
}

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && existsSync(p)) return p;
  }
  return null;
}

export class Browser {
  static async launch({ width = 1024, height = 768 } = {}) {
    const binary = chromiumPath();
    if (!binary) throw new BrowserUnavailable('no chromium (set CHROMIUM or install the chromium package)');
    const profile = mkdtempSync(join(tmpdir(), 'zephy-chromium-'));
    const args = [
      '--headless=new', '--disable-gpu', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-default-browser-check', '--disable-extensions', `--window-size=${width},${height}`,
    ];
    // Chromium will not start as root with its sandbox on; readers are not root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const proc = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    let log = '';
    proc.stderr.on('data', (d) => { log += d; });
    const browser = new Browser(proc, profile);
    const started = new Promise((resolve, reject) => {
      proc.once('error', (e) => reject(new BrowserUnavailable(`chromium did not start: ${e.message}`)));
      proc.once('exit', (code) => reject(new BrowserUnavailable(`chromium exited at start (${code}): ${log.slice(-500)}`)));
      browser.send('Browser.getVersion').then(resolve, reject);
    });
    const timeout = new Promise((_, reject) =>
      setTimeout(() => reject(new BrowserUnavailable('chromium did not answer in 30 s: ' + log.slice(-500))), 30000));
    try {
      browser.version = await Promise.race([started, timeout]);
    } catch (e) {
      await browser.close();
      throw e;
    }
    proc.removeAllListeners('exit');
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 0;
    this.pending = new Map();
    this.listeners = new Set();
    this.buffer = '';
    proc.stdio[4].setEncoding('utf8');
    proc.stdio[4].on('data', (chunk) => {
      this.buffer += chunk;
      let end;
      while ((end = this.buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(this.buffer.slice(0, end));
        this.buffer = this.buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
    proc.stdio[3].on('error', () => {});
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const p = this.pending.get(message.id);
      if (!p) return;
      this.pending.delete(message.id);
      if (message.error) p.reject(new Error(`${p.method}: ${message.error.message}`));
      else p.resolve(message.result);
    } else {
      for (const l of this.listeners) l(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = ++this.nextId;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  // A new tab of its own.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // Ends chromium (and waits for it, so that its profile can go).
  async close() {
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      const gone = new Promise((resolve) => this.proc.once('exit', resolve));
      // Asked to close, chromium ends its helper processes too; killed, it would leave them.
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.proc.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(timer);
    }
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (e) {
      console.log(`note: could not remove ${this.profile}: ${e.message}`);
    }
  }
}

// The keys the tests type, named as zephy-headless names them.
const KEYS = {
  Esc: ['Escape', 'Escape', 27], Enter: ['Enter', 'Enter', 13], Space: ['Space', ' ', 32], Tab: ['Tab', 'Tab', 9],
  Home: ['Home', 'Home', 36], End: ['End', 'End', 35], PgUp: ['PageUp', 'PageUp', 33], PgDn: ['PageDown', 'PageDown', 34],
  Up: ['ArrowUp', 'ArrowUp', 38], Down: ['ArrowDown', 'ArrowDown', 40], Left: ['ArrowLeft', 'ArrowLeft', 37],
  Right: ['ArrowRight', 'ArrowRight', 39], Insert: ['Insert', 'Insert', 45],
};
for (let n = 1; n <= 12; ++n) KEYS[`F${n}`] = [`F${n}`, `F${n}`, 111 + n];
for (let c = 65; c <= 90; ++c) KEYS[String.fromCharCode(c)] = [`Key${String.fromCharCode(c)}`, String.fromCharCode(c + 32), c];
for (let d = 0; d <= 9; ++d) KEYS[String(d)] = [`Digit${d}`, String(d), 48 + d];
// The keypad's 2 with NumLock off (its key is then ArrowDown) and on (the digit).
KEYS.KP2 = ['Numpad2', 'ArrowDown', 40];
KEYS.KP2on = ['Numpad2', '2', 98];

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.listeners.add((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + (m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const l = (m) => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
          this.browser.listeners.delete(l);
          resolve();
        }
      };
      this.browser.listeners.add(l);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => {
      const l = (m) => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
          this.browser.listeners.delete(l);
          resolve();
        }
      };
      this.browser.listeners.add(l);
    });
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls until `expression` is truthy; returns its value.
  async until(expression, { timeout = 20000, what = expression } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const v = await this.evaluate(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 25));
    }
  }

  // Types a key as the reader's keyboard would (a trusted event, so it counts as a gesture).
  // modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
  async key(name, modifiers = 0) {
    const k = KEYS[name];
    if (!k) throw new Error(`no key ${name}`);
    const [code, key, vk] = k;
    const base = { code, key, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk, modifiers };
    const text = key.length === 1 && !(modifiers & 7) ? { text: key } : {};
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', ...base, ...text });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  // Holds a key down: the first press, `repeats` auto-repeats as the keyboard's typematic
  // sends them, then the release.
  async keyHeld(name, repeats) {
    const [code, key, vk] = KEYS[name];
    const base = { code, key, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk };
    for (let n = 0; n <= repeats; ++n) await this.send('Input.dispatchKeyEvent', { type: 'keyDown', ...base, autoRepeat: n > 0 });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  // A phone or a tablet: its screen in CSS pixels, touch in place of the mouse.
  async emulateTouchScreen(width, height, scale) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // A finger down at (x, y), moved by (dx, dy) in `steps` moves, and lifted: a tap when it
  // does not move.
  async touch(x, y, { dx = 0, dy = 0, steps = 6 } = {}) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let n = 1; n <= (dx || dy ? steps : 0); ++n) {
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + dx * n / steps, y: y + dy * n / steps }] });
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The box of the element that `selector` finds, in CSS pixels (null when not shown).
  async box(selector) {
    return this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      if (!e || !e.getClientRects().length) return null;
      const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`);
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }
}

// A headless Chromium driven over the DevTools protocol on a pipe (fd 3 in, fd 4 out; each
// message JSON ended by a NUL byte), so nothing beyond Node's own modules is needed.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export class Browser {
  // width x height CSS pixels at `scale` device pixels each, with touch input (a phone).
  static async launch({executable, width, height, scale}) {
    const profile = mkdtempSync(join(tmpdir(), 'skystep-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      // No calls home: this machine's network is closed and they only slow the start.
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--disable-default-apps', '--mute-audio',
      // Software WebGL 2 where there is no GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      `--window-size=${width},${height}`,
    ];
    // Chromium refuses to start as root with its sandbox on; users run it as themselves.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    // A process group of its own: closing ends its helper processes too.
    const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    const browser = new Browser(child, profile);
    child.stderr.on('data', (d) => { browser.stderr += d; });
    const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
    browser.session = sessionId;
    browser.targetId = targetId;
    await browser.send('Emulation.setDeviceMetricsOverride',
                       {width, height, deviceScaleFactor: scale, mobile: true});
    await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = '';
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.session = undefined;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1))
        this.receive(JSON.parse(buffer.subarray(0, end).toString('utf8')));
    });
    this.exited = new Promise((done) => child.on('exit', done));
    this.exited.then(() => {
      for (const {fail} of this.waiting.values()) fail(new Error(`chromium exited\n${this.stderr}`));
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) call.fail(new Error(`${call.method}: ${message.error.message}`));
      else call.done(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message.method, message.params);
  }

  // A protocol command, to the page once attached (to the browser itself with toBrowser).
  send(method, params = {}, {toBrowser = false} = {}) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (this.session && !toBrowser && !method.startsWith('Target.')) message.sessionId = this.session;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((done, fail) => this.waiting.set(id, {done, fail, method}));
  }

  on(listener) { this.listeners.push(listener); }

  // Drives another page of this browser (a window it opened) from now on.
  async attach(targetId) {
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    this.session = sessionId;
    this.targetId = targetId;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), this.exited]); } catch { /* gone already */ }
    try { process.kill(-this.child.pid, 'SIGTERM'); } catch { /* the group is gone */ }
    await this.exited;
    // A helper may still be writing its cache for a moment; a profile left in the temporary
    // folder is no failure of the test.
    for (let attempt = 0; attempt < 20; ++attempt) {
      try {
        rmSync(this.profile, {recursive: true, force: true});
        return;
      } catch {
        await new Promise((done) => setTimeout(done, 100));
      }
    }
  }
}

// The published site served as scripts/web.sh serves it: the pinned http-server from
// platform/web/node_modules, sending the precompressed copies. One port for the whole test
// (a service worker belongs to its origin), and the folder served can change under it, as a
// host does when the next build is published.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const kServer = join(here, '..', '..', 'platform', 'web', 'node_modules', '.bin', 'http-server');

// A port nobody listens on now (other engineers' tests share this machine).
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.unref();
    probe.on('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function answering(url, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      if ((await fetch(url)).ok) return;
    } catch { /* not up yet */ }
    if (Date.now() > end) throw new Error(`the site server did not answer ${url} within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

export class SiteServer {
  static async start(dir) {
    const server = new SiteServer(await freePort());
    await server.serve(dir);
    return server;
  }

  constructor(port) {
    this.port = port;
    this.url = `http://localhost:${port}/`;
    this.child = null;
  }

  async serve(dir) {
    await this.stop();
    this.child = spawn(kServer, [dir, '-p', String(this.port), '-a', '127.0.0.1', '--gzip', '--brotli', '-c-1', '-s'],
                       {stdio: ['ignore', 'ignore', 'inherit'], env: {...process.env, NODE_OPTIONS: '--no-deprecation'}});
    await answering(`http://127.0.0.1:${this.port}/index.html`, 20);
  }

  async stop() {
    if (!this.child) return;
    const child = this.child;
    this.child = null;
    const gone = new Promise((done) => child.on('exit', done));
    child.kill();
    await gone;
  }
}

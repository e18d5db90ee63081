// The native executable and the same executable compiled to WebAssembly play the same game:
//   node tests/web/same_game.mjs NATIVE_SKYSTEP NODE_SKYSTEP_JS
// A seeded bot run's summary line (long enough for several runs, restarts and ads) is the
// same, field by field, but for the time it took. Exits 1 at the first difference.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [native, wasm] = process.argv.slice(2);
if (!native || !wasm) {
  console.error('usage: node tests/web/same_game.mjs NATIVE_SKYSTEP NODE_SKYSTEP_JS');
  process.exit(2);
}
const kSeeds = [1, 7, 42];
const kFrames = 20000;  // about six minutes of play at 60 frames a second

function summary(command, args) {
  const r = spawnSync(command, args, {encoding: 'utf8', maxBuffer: 1 << 24});
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')}: exit ${r.status}\n${r.stderr}`);
  const line = r.stdout.trim().split('\n').filter((l) => l.startsWith('{')).pop();
  if (!line) throw new Error(`${command}: no summary line\n${r.stdout}`);
  const j = JSON.parse(line);
  delete j.wall_seconds;
  return j;
}

let failed = false;
for (const seed of kSeeds) {
  const run = ['--headless', '--autoplay', '--seed', String(seed), '--frames', String(kFrames)];
  // An empty data directory: the native bot must not start from this machine's progress.
  const dir = mkdtempSync(join(tmpdir(), 'skystep-same-game-'));
  try {
    const a = summary(native, [...run, '--data-dir', dir]);
    const b = summary(process.execPath, [wasm, ...run]);
    const same = JSON.stringify(a) === JSON.stringify(b);
    console.log(`same game, seed ${seed}: ${same ? 'identical' : 'DIFFERENT'}: ${a.finished_runs} runs, ` +
                `scores ${JSON.stringify(a.finished_scores)}, ${a.ads_shown} ads, state ${a.state_hash}`);
    if (!same) {
      console.error(`  native: ${JSON.stringify(a)}\n  wasm:   ${JSON.stringify(b)}`);
      failed = true;
    }
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}
process.exit(failed ? 1 : 0);

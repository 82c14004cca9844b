// A console left open for hours, side by side with the bare web-view window (bench/bare_webview: the
// same embedded page in a plain window whose bridge never answers), each on a virtual display of its
// own. The console runs once per state (see console_states.mjs): status unchanged, status churning,
// no status file; --also PATH adds another build of the console in the states of --also-states.
//
// Every --sample seconds each program's processes (UI, web, network) are sampled: CPU time and
// memory as PSS less file pages. Rows go to DIR/soak.csv as they are taken; at the end, or when the
// run is interrupted, DIR/soak-report.txt (CPU per minute against the bare window, the CPU of a poll
// that found a change, memory growth after the warm-up per process and per quarter-hour) and
// DIR/soak-memory.svg (memory over time) are written from it.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- \
//     node bench/soak_bench.mjs [--minutes 180] [--sample 30] [--settle 20] [--warmup 30] [--out build/soak] \
//     [--also PATH] [--also-states churning]
//   node bench/soak_bench.mjs --report build/soak/soak.csv    # the report and plot again from a CSV
import { spawn } from 'node:child_process';
import { appendFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { buildDir, consoleBinary } from '../tests/e2e/harness.mjs';
import { checkBootstrap, prepareState, stateLabels, stateNames } from './console_states.mjs';
import { startDisplay } from './virtual_display.mjs';
import { processTable, sampleTree, ticksPerSecond } from './process_sampler.mjs';
import { writeReport } from './soak_report.mjs';

const { values: opts } = parseArgs({
  options: {
    minutes: { type: 'string', default: '180' },
    sample: { type: 'string', default: '30' },
    settle: { type: 'string', default: '20' },
    warmup: { type: 'string', default: '30' },
    out: { type: 'string', default: path.join(buildDir, 'soak') },
    states: { type: 'string', default: stateNames.join(',') },
    also: { type: 'string' },
    'also-states': { type: 'string', default: 'churning' },
    report: { type: 'string' },
  },
});
const warmupMinutes = Number(opts.warmup);

if (opts.report) {
  writeReport(opts.report, { warmupMinutes });
  process.exit(0);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const bareBinary = path.join(buildDir, 'bench/bare_webview');
mkdirSync(opts.out, { recursive: true });
const csv = path.join(opts.out, 'soak.csv');

const runs = [];
const stop = () => {
  for (const run of runs) {
    for (const child of [run.child, run.display?.server]) {
      try { if (child) process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
    }
    run.folder?.remove();
  }
};

async function launch(name, binary, state) {
  const folder = prepareState(state ?? 'steady', { prefix: `tq-soak-${name.replace(/\W/g, '-')}-` });
  const run = { name, binary, state, folder, label: state ? stateLabels[state] : 'static page, no poll' };
  runs.push(run);
  run.display = await startDisplay();
  if (state) await checkBootstrap(folder.home, binary, { DISPLAY: run.display.display });
  run.child = spawn(binary, [], {
    detached: true,
    stdio: 'ignore',
    env: {
      ...process.env, DISPLAY: run.display.display, XDG_CONFIG_HOME: folder.home, HOME: folder.home,
      STROVAN_DISABLE_TELEMETRY: '1',
    },
  });
  return run;
}

let finished = false;
function finish() {
  if (finished) return;
  finished = true;
  stop();
  try {
    writeReport(csv, { warmupMinutes });
  } catch (e) {
    console.error(`no report: ${e.message}`);
  }
}
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => { finish(); process.exit(1); });
}

try {
  await launch('bare', bareBinary, null);
  for (const state of opts.states.split(',').filter(Boolean)) await launch(state, consoleBinary, state);
  if (opts.also) {
    for (const state of opts['also-states'].split(',').filter(Boolean)) {
      await launch(`also-${state}`, opts.also, state);
    }
  }
  writeFileSync(csv, 'elapsed_s,run,label,part,cpu_s,pss_anon_mib,pss_shmem_mib,load1\n');
  const churner = setInterval(() => { for (const run of runs) run.folder.churn(); }, 500);
  await sleep(Number(opts.settle) * 1000);
  const t0 = performance.now();
  const end = t0 + Number(opts.minutes) * 60_000;
  for (let next = t0; next <= end; next += Number(opts.sample) * 1000) {
    await sleep(Math.max(0, next - performance.now()));
    const table = processTable();
    const elapsed = ((performance.now() - t0) / 1000).toFixed(1);
    const load = loadavg()[0].toFixed(2);
    const lines = [];
    for (const run of runs) {
      const parts = sampleTree(run.child.pid, table);
      if (parts.ui === undefined) throw new Error(`${run.name} has ended`);
      for (const [part, s] of Object.entries(parts)) {
        lines.push([elapsed, run.name, `"${run.label}"`, part, (s.ticks / ticksPerSecond).toFixed(2),
          (s.anonKb / 1024).toFixed(3), (s.shmemKb / 1024).toFixed(3), load].join(','));
      }
    }
    appendFileSync(csv, `${lines.join('\n')}\n`);
  }
  clearInterval(churner);
} finally {
  finish();
}

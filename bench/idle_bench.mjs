// What the console costs while nothing changes, against the bare web-view window (bench/bare_webview:
// the same embedded page in a plain window whose bridge never answers).
//
// 1. CPU: the console and the bare window run side by side, each with a fresh shared folder holding a
//    running runtime's status; after a settle, the CPU time of each process tree (UI, web and network
//    processes) over the measuring window, as a share of one core. Rounds are repeated; medians.
// 2. Longest main-thread task in the console's page, from a 10 ms interval probe (and "longtask"
//    entries where the web view reports them), with a short and a 100 KB `backend`, the status file
//    either left alone or rewritten every second with a new time stamp as a runtime would.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/idle_bench.mjs [--rounds 3] [--settle 10] [--seconds 60] [--probe 20] [--also PATH] [--skip-cpu]
//
// --also PATH measures a second console executable in the same run (for a before/after comparison).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { buildDir, consoleBinary, withConsole } from '../tests/e2e/harness.mjs';

const { values: opts } = parseArgs({
  options: {
    rounds: { type: 'string', default: '3' },
    settle: { type: 'string', default: '10' },
    seconds: { type: 'string', default: '60' },
    probe: { type: 'string', default: '20' },
    also: { type: 'string' },
    'skip-cpu': { type: 'boolean', default: false },
    'skip-probe': { type: 'boolean', default: false },
  },
});
const rounds = Number(opts.rounds);
const settleMs = Number(opts.settle) * 1000;
const windowMs = Number(opts.seconds) * 1000;
const probeMs = Number(opts.probe) * 1000;
const bareBinary = path.join(buildDir, 'bench/bare_webview');
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function statusText(backend, updatedAt = 1700000000123) {
  return JSON.stringify({
    is_running: true, is_paused: false, mode: 'Auto', backend, process_id: 4242, updated_at_unix_ms: updatedAt,
  });
}

// A home folder whose "Quorvel" folder holds a status file and an empty configuration.
function prepareHome() {
  const home = mkdtempSync(path.join(tmpdir(), 'tq-idle-'));
  const shared = path.join(home, 'Quorvel');
  mkdirSync(shared, { recursive: true });
  writeFileSync(path.join(shared, 'runtime_status.json'), statusText('bench'));
  writeFileSync(path.join(shared, 'config.json'), '{}');
  return { home, shared };
}

// pid → [ppid, utime + stime in ticks] for every process on the machine.
function processTable() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ').pop().split(' ');
      table.set(Number(entry), [Number(fields[1]), Number(fields[11]) + Number(fields[12])]);
    } catch { /* ended meanwhile */ }
  }
  return table;
}

// CPU ticks of `root` and all its descendants.
function treeTicks(root, table = processTable()) {
  let ticks = 0;
  for (const [pid, [, own]] of table) {
    let p = pid;
    while (p > 1 && p !== root) p = table.get(p)?.[0] ?? 0;
    if (p === root) ticks += own;
  }
  return ticks;
}

function launch(binary, home) {
  return spawn(binary, [], {
    detached: true,
    stdio: 'ignore',
    env: { ...process.env, XDG_CONFIG_HOME: home, HOME: home, STROVAN_DISABLE_TELEMETRY: '1' },
  });
}

async function measureCpu() {
  const programs = [['console', consoleBinary], ['bare window', bareBinary]];
  if (opts.also) programs.push([`also (${path.basename(path.dirname(opts.also))})`, opts.also]);
  const shares = new Map(programs.map(([name]) => [name, []]));
  for (let round = 0; round < rounds; round += 1) {
    const runs = programs.map(([name, binary]) => {
      const { home } = prepareHome();
      return { name, home, child: launch(binary, home) };
    });
    try {
      await sleep(settleMs);
      const before = processTable();
      const start = runs.map((r) => treeTicks(r.child.pid, before));
      const t0 = performance.now();
      await sleep(windowMs);
      const after = processTable();
      const seconds = (performance.now() - t0) / 1000;
      const line = runs.map((r, i) => {
        const share = (100 * (treeTicks(r.child.pid, after) - start[i])) / ticksPerSecond / seconds;
        shares.get(r.name).push(share);
        return `${r.name} ${share.toFixed(2)} %`;
      });
      console.log(`round ${round + 1}: ${line.join(', ')}`);
    } finally {
      for (const r of runs) {
        try { process.kill(-r.child.pid, 'SIGKILL'); } catch { /* gone */ }
        rmSync(r.home, { recursive: true, force: true });
      }
    }
  }
  const bare = median(shares.get('bare window'));
  for (const [name, values] of shares) {
    const m = median(values);
    const ratio = name === 'bare window' ? '' : `, ${(m / bare).toFixed(2)}x the bare window`;
    console.log(`cpu ${name.padEnd(12)} median ${m.toFixed(2)} % of one core over ${opts.seconds} s${ratio}`);
  }
}

const installProbe = `
  const probe = { gap: 0, longtask: null };
  let last = performance.now();
  setInterval(() => { const now = performance.now(); probe.gap = Math.max(probe.gap, now - last - 10); last = now; }, 10);
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) probe.longtask = Math.max(probe.longtask ?? 0, e.duration);
    }).observe({ type: 'longtask', buffered: false });
  } catch { /* not reported by this web view */ }
  window.__idle_probe = probe;`;

// The longest task in the page over the probe window, for one status text and rewrite rule.
async function probeScenario(binary, backend, ticking) {
  return withConsole({ env: { TQ_CONSOLE_BINARY: binary } }, async ({ driver, quorvelDir }) => {
    mkdirSync(quorvelDir, { recursive: true });
    const file = path.join(quorvelDir, 'runtime_status.json');
    const write = (stamp) => {
      writeFileSync(`${file}.new`, statusText(backend, stamp));
      renameSync(`${file}.new`, file);
    };
    write(1700000000123);
    await driver.executeScript('document.getElementById("reload-btn").click();');
    await sleep(4500);  // the bootstrap and two polls have shown the long text
    await driver.executeScript(installProbe);
    let stamp = 1700000000123;
    const timer = ticking ? setInterval(() => write(stamp += 1000), 1000) : null;
    await sleep(probeMs);
    if (timer) clearInterval(timer);
    return driver.executeScript('return window.__idle_probe;');
  });
}

async function measureLongestTask() {
  const binaries = [['console', consoleBinary]];
  if (opts.also) binaries.push(['also', opts.also]);
  const long = 'x'.repeat(100 * 1024);
  for (const [name, binary] of binaries) {
    for (const [label, backend] of [['short backend', 'bench'], ['100 KB backend', long]]) {
      for (const ticking of [false, true]) {
        const probe = await probeScenario(binary, backend, ticking);
        const longtask = probe.longtask === null ? 'not reported' : `${probe.longtask.toFixed(0)} ms`;
        console.log(`longest task ${name}, ${label}, status ${ticking ? 'rewritten every second' : 'unchanged'}: ` +
          `probe ${probe.gap.toFixed(0)} ms, longtask ${longtask} (over ${opts.probe} s)`);
      }
    }
  }
}

if (!opts['skip-cpu']) await measureCpu();
if (!opts['skip-probe']) await measureLongestTask();

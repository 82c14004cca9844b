// What the console costs while it sits on the Overview, against the bare web-view window
// (bench/bare_webview: the same embedded page in a plain window whose bridge never answers).
//
// 1. CPU: the bare window and the console in each status state (console_states.mjs: status
//    unchanged, status rewritten every 0.5 s with every field changing, no status file) run side by
//    side, each on a virtual display and with a shared folder of its own holding a complete
//    configuration (each state's folder is first checked to bootstrap under WebDriver); after a
//    settle, the CPU time of each process tree (UI, web and network processes) over the measuring
//    window, as a share of one core. Rounds are repeated; medians.
// 2. Longest main-thread task in the console's page, from a 10 ms interval probe (and "longtask"
//    entries where the web view reports them), with a short and a 100 KB `backend`, the status file
//    either left alone or rewritten every second with a new time stamp as a runtime would.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/idle_bench.mjs [--rounds 3] [--settle 10] [--seconds 60] [--probe 20] [--also PATH] [--skip-cpu]
//
// --also PATH measures a second console executable in the same run (for a before/after comparison).
import { spawn } from 'node:child_process';
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { buildDir, consoleBinary, withConsole } from '../tests/e2e/harness.mjs';
import { checkBootstrap, configText, prepareState, stateLabels, stateNames } from './console_states.mjs';
import { processTable, ticksPerSecond, treeTicks } from './process_sampler.mjs';
import { startDisplay } from './virtual_display.mjs';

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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function statusText(backend, updatedAt = 1700000000123) {
  return JSON.stringify({
    is_running: true, is_paused: false, mode: 'Auto', backend, process_id: 4242, updated_at_unix_ms: updatedAt,
  });
}

async function launch(binary, folder) {
  const display = await startDisplay();
  const child = spawn(binary, [], {
    detached: true,
    stdio: 'ignore',
    env: {
      ...process.env, DISPLAY: display.display, XDG_CONFIG_HOME: folder.home, HOME: folder.home,
      STROVAN_DISABLE_TELEMETRY: '1',
    },
  });
  return { display, child };
}

async function measureCpu() {
  const programs = [['bare window', bareBinary, null]];
  for (const state of stateNames) programs.push([`console, ${state}`, consoleBinary, state]);
  if (opts.also) {
    const name = path.basename(path.dirname(path.dirname(opts.also)));
    for (const state of stateNames) programs.push([`also (${name}), ${state}`, opts.also, state]);
  }
  for (const [, binary, state] of programs) {
    if (state === null) continue;
    const folder = prepareState(state, { prefix: 'tq-idle-check-' });
    try {
      await checkBootstrap(folder.home, binary);
    } finally {
      folder.remove();
    }
  }
  const shares = new Map(programs.map(([name]) => [name, []]));
  for (let round = 0; round < rounds; round += 1) {
    const runs = [];
    let churner = null;
    try {
      for (const [name, binary, state] of programs) {
        const folder = prepareState(state ?? 'steady', { prefix: 'tq-idle-' });
        runs.push({ name, folder, ...(await launch(binary, folder)) });
      }
      churner = setInterval(() => { for (const r of runs) r.folder.churn(); }, 500);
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
      clearInterval(churner);
      for (const r of runs) {
        for (const child of [r.child, r.display.server]) {
          try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
        }
        r.folder.remove();
      }
    }
  }
  const bare = median(shares.get('bare window'));
  for (const [name, values] of shares) {
    const m = median(values);
    const ratio = name === 'bare window' ? '' : `, ${(m / bare).toFixed(2)}x the bare window`;
    const state = programs.find(([n]) => n === name)[2];
    const label = state === null ? 'static page' : stateLabels[state];
    console.log(`cpu ${name.padEnd(24)} median ${m.toFixed(2)} % of one core over ${opts.seconds} s${ratio} (${label})`);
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
    writeFileSync(path.join(quorvelDir, 'config.json'), configText);
    const file = path.join(quorvelDir, 'runtime_status.json');
    const write = (stamp) => {
      writeFileSync(`${file}.new`, statusText(backend, stamp));
      renameSync(`${file}.new`, file);
    };
    write(1700000000123);
    const loaded = "return document.getElementById('log').textContent.split('Bootstrap loaded').length - 1;";
    const before = await driver.executeScript(loaded);
    await driver.executeScript('document.getElementById("reload-btn").click();');
    await driver.wait(async () => (await driver.executeScript(loaded)) > before, 20000);
    await sleep(4500);  // two polls have shown the long text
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

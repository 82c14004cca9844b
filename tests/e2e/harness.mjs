// Drives the real console through WebKitWebDriver. Each start gets a fresh temporary shared
// folder (XDG_CONFIG_HOME and HOME) and telemetry disabled, unless the caller overrides env.
//
//   const app = await startConsole({ args: ['--tab=settings'] });
//   const reply = await invoke(app.driver, 'launch_options');   // { ok: true, value } | { ok: false, error }
//   await app.stop();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, readdirSync, readlinkSync, realpathSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { constants, tmpdir } from 'node:os';
import path from 'node:path';
import { test as nodeTest } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Builder } from 'selenium-webdriver';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
export const buildDir = process.env.TQ_BUILD_DIR ?? path.join(repoRoot, 'build');
export const consoleBinary = process.env.TQ_CONSOLE_BINARY ?? path.join(buildDir, 'tq-pro-ui/tq-pro-ui');
export const distDir = path.join(buildDir, 'dist');
export const appOrigin = 'quorvel://app';
const wrapper = path.join(here, 'console_wrapper.sh');

// How long any wait for the console or its page may take. The waits are for conditions that come
// true on their own; the limit only keeps a hung run from lasting for ever, and is sized for a
// loaded machine, where the console took up to 28 s to its page's first request (load 50 on 8 cores).
export const patienceMs = 60_000;

// node:test's `test` with a five-minute limit: a test that hangs fails on its own, and the after
// hooks still stop its console. (node 18's runner has no command-line switch for it.)
const testTimeoutMs = 300_000;
export const test = (name, fn) => nodeTest(name, { timeout: testTimeoutMs }, fn);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Rejects when `promise` has not settled within `ms`, so no step of a start or stop can hang a run.
export function withTimeout(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const hasEnded = (child) => child.exitCode !== null || child.signalCode !== null;

// Resolves true once `child` has ended, false when it is still running after `ms`.
function ended(child, ms) {
  if (hasEnded(child)) return Promise.resolve(true);
  return new Promise((resolve) => {
    const timer = setTimeout(() => { child.off('exit', onExit); resolve(false); }, ms);
    const onExit = () => { clearTimeout(timer); resolve(true); };
    child.once('exit', onExit);
  });
}

// The driver runs in a process group of its own, shared by the console it launches and the
// console's web processes, so one signal to the group ends them all.
function signalGroup(child, signal) {
  try { process.kill(-child.pid, signal); } catch { /* the group is gone */ }
}

// Consoles started and not yet stopped. When the test process ends, however it ends, their
// processes and temporary folders go with it.
const running = new Map();  // temporary folder → driver process
process.on('exit', () => {
  for (const [sharedDir, driverProcess] of running) {
    signalGroup(driverProcess, 'SIGKILL');
    rmSync(sharedDir, { recursive: true, force: true });
  }
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => process.exit(128 + constants.signals[signal]));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// True when process `pid` itself holds the listening IPv4 socket on `port`: a free port can be
// taken by another run between our check and the driver's bind, and that run's driver must not
// be mistaken for ours.
function listensOn(pid, port) {
  const local = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  const inodes = new Set(readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1)
    .map((line) => line.trim().split(/\s+/))
    .filter((f) => f[1]?.endsWith(local) && f[3] === '0A')
    .map((f) => `socket:[${f[9]}]`));
  if (inodes.size === 0) return false;
  try {
    return readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try { return inodes.has(readlinkSync(`/proc/${pid}/fd/${fd}`)); } catch { return false; }
    });
  } catch {
    return false;
  }
}

// Resolves true once the driver serves on `port`, false when it ended first (the port was taken).
async function waitForDriver(port, driverProcess) {
  for (const until = Date.now() + patienceMs; Date.now() < until;) {
    if (hasEnded(driverProcess)) return false;
    if (listensOn(driverProcess.pid, port)) {
      try {
        const res = await withTimeout(fetch(`http://127.0.0.1:${port}/status`), 2000, 'WebKitWebDriver status');
        if (res.ok) return true;
      } catch { /* not answering yet */ }
    }
    await sleep(50);
  }
  throw new Error(`WebKitWebDriver did not start within ${patienceMs} ms`);
}

// Starts WebKitWebDriver on a free port, trying another one when the port was taken meanwhile.
async function startDriver(env) {
  for (let attempt = 1; ; attempt += 1) {
    const port = await freePort();
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      detached: true,
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    const log = { text: '' };
    driverProcess.stderr.on('data', (d) => { log.text += d; });
    let up = false;
    try {
      up = await waitForDriver(port, driverProcess);
    } finally {
      if (!up) signalGroup(driverProcess, 'SIGKILL');
    }
    if (up) return { driverProcess, port, log };
    if (attempt === 3) throw new Error(`WebKitWebDriver could not listen on a free port\n${log.text}`);
  }
}

// Ends the driver, the console and its web processes: politely first, then for certain, and
// waits (a bounded time) until none of them is left to write into the shared folder.
async function endGroup(driverProcess) {
  signalGroup(driverProcess, 'SIGTERM');
  await ended(driverProcess, 5000);
  signalGroup(driverProcess, 'SIGKILL');
  await ended(driverProcess, 5000);
  for (let i = 0; i < 60 && groupHasLiveMember(driverProcess.pid); i += 1) await sleep(50);
}

// State letter and process group of `pid` from /proc, or null when there is no such process.
function processStat(pid) {
  try {
    // "pid (comm) state ppid pgrp ...": comm may hold spaces, so read after its closing bracket.
    const [state, , group] = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').pop().split(' ');
    return { state, group: Number(group) };
  } catch {
    return null;
  }
}

// The console process of this start: the built binary running with this start's shared folder.
export function consolePid(sharedDir) {
  const binary = realpathSync(consoleBinary);
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) !== binary) continue;
      const env = readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0');
      if (env.includes(`XDG_CONFIG_HOME=${sharedDir}`)) return Number(entry);
    } catch { /* ended meanwhile */ }
  }
  return null;
}

// Whether `pid` still runs; an ended process waiting for its reaper does not.
export function isRunning(pid) {
  const stat = processStat(pid);
  return stat !== null && stat.state !== 'Z';
}

function groupHasLiveMember(pgid) {
  return readdirSync('/proc').some((entry) => {
    const stat = /^\d+$/.test(entry) ? processStat(entry) : null;
    return stat !== null && stat.group === pgid && stat.state !== 'Z';
  });
}

// Starts the console with a fresh shared folder. Options:
//   args: extra command-line arguments; env: extra environment (merged over the defaults);
//   waitForPage: wait until the page has loaded and its module script has run (default true).
// Returns { driver, sharedDir, quorvelDir, exitStatus(), stop() }. quorvelDir is the console's
// shared folder ("Quorvel" inside XDG_CONFIG_HOME); exitStatus() resolves with the console's exit code.
export async function startConsole({ args = [], env = {}, waitForPage = true } = {}) {
  if (!existsSync(consoleBinary)) throw new Error(`console not built: ${consoleBinary}`);
  const sharedDir = mkdtempSync(path.join(tmpdir(), 'tq-e2e-'));
  const exitFile = path.join(sharedDir, '.console-exit-status');
  const driverEnv = {
    ...process.env,
    XDG_CONFIG_HOME: sharedDir,
    HOME: sharedDir,
    STROVAN_DISABLE_TELEMETRY: '1',
    TQ_CONSOLE_BINARY: consoleBinary,
    TQ_CONSOLE_EXIT_FILE: exitFile,
    ...env,
  };
  const readExitStatus = () => {
    const text = existsSync(exitFile) ? readFileSync(exitFile, 'utf8').trim() : '';
    return text === '' ? null : Number(text);
  };
  let started;
  let driver;
  let starting = true;
  try {
    started = await startDriver(driverEnv);
    running.set(sharedDir, started.driverProcess);
    // The driver keeps waiting for a console that has ended: stop waiting as soon as it has.
    const endedEarly = (async () => {
      for (; starting; await sleep(50)) {
        const status = readExitStatus();
        if (status !== null) throw new Error(`the console ended with status ${status} before its window opened`);
      }
    })();
    endedEarly.catch(() => {});
    const session = new Builder()
      .usingServer(`http://127.0.0.1:${started.port}`)
      .withCapabilities({
        browserName: 'tq-pro-ui',
        'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation', ...args] },
      })
      .build();
    driver = await withTimeout(Promise.race([session, endedEarly]), 2 * patienceMs, 'WebDriver session');
    // Every wait on the page gets at least the patience: a test's own limit states what it waits
    // for, not how fast a loaded machine gets there.
    const wait = driver.wait.bind(driver);
    driver.wait = (condition, timeoutMs, ...rest) => wait(condition, Math.max(timeoutMs ?? 0, patienceMs), ...rest);
    starting = false;
    if (waitForPage) await waitForPageReady(driver);
  } catch (e) {
    starting = false;
    if (started) await endGroup(started.driverProcess);
    rmSync(sharedDir, { recursive: true, force: true });
    running.delete(sharedDir);
    throw new Error(`${e.message}\n${started?.log.text ?? ''}`);
  }
  const { driverProcess, log } = started;

  let stopped = false;
  const exitStatus = async (timeoutMs = patienceMs) => {
    for (let waited = 0; waited < timeoutMs; waited += 50) {
      const status = readExitStatus();
      if (status !== null) return status;
      await sleep(50);
    }
    return null;
  };
  return {
    driver,
    sharedDir,
    quorvelDir: path.join(sharedDir, 'Quorvel'),
    exitStatus,
    driverLog: () => log.text,
    async stop() {
      if (stopped) return;
      stopped = true;
      try { await withTimeout(driver.quit(), 5000, 'ending the WebDriver session'); } catch { /* the console may already be gone */ }
      await endGroup(driverProcess);
      rmSync(sharedDir, { recursive: true, force: true });
      running.delete(sharedDir);
    },
  };
}

// Waits until the document has loaded and the bridge is in place.
export async function waitForPageReady(driver, timeoutMs = patienceMs) {
  await driver.wait(async () => driver.executeScript(
    'return document.readyState === "complete" && typeof window.__TQ_IPC__ === "object";'), timeoutMs);
}

// Calls the page's IPC bridge. Resolves { ok: true, value } or { ok: false, error, errorType }.
// Pass `bytes` (an array of 0..255) instead of args to send an ArrayBuffer payload.
export async function invoke(driver, name, args, { bytes } = {}) {
  return driver.executeAsyncScript(`
    const [name, args, hasArgs, bytes, done] = arguments;
    const payload = bytes ? new Uint8Array(bytes).buffer : args;
    const call = (bytes || hasArgs) ? window.__TQ_IPC__.invoke(name, payload) : window.__TQ_IPC__.invoke(name);
    call.then((value) => done({ ok: true, value }),
              (error) => done({ ok: false, error, errorType: typeof error }));`,
  name, args ?? null, args !== undefined, bytes ?? null);
}

// Runs `fn` with a started console and always stops it.
export async function withConsole(options, fn) {
  const app = await startConsole(options);
  try {
    return await fn(app);
  } finally {
    await app.stop();
  }
}

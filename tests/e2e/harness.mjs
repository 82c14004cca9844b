// Drives the real console through WebKitWebDriver. Each start gets a fresh temporary shared
// folder (XDG_CONFIG_HOME and HOME) and telemetry disabled, unless the caller overrides env.
//
//   const app = await startConsole({ args: ['--tab=settings'] });
//   const reply = await invoke(app.driver, 'launch_options');   // { ok: true, value } | { ok: false, error }
//   await app.stop();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder } from 'selenium-webdriver';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
export const buildDir = process.env.TQ_BUILD_DIR ?? path.join(repoRoot, 'build');
export const consoleBinary = process.env.TQ_CONSOLE_BINARY ?? path.join(buildDir, 'tq-pro-ui/tq-pro-ui');
export const distDir = path.join(buildDir, 'dist');
export const appOrigin = 'quorvel://app';
const wrapper = path.join(here, 'console_wrapper.sh');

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

async function waitForDriver(port, driverProcess) {
  for (let i = 0; i < 200; i += 1) {
    if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driverProcess.exitCode}`);
    try {
      const res = await fetch(`http://127.0.0.1:${port}/status`);
      if (res.ok) return;
    } catch { /* not listening yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('WebKitWebDriver did not start');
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
  const port = await freePort();
  const driverEnv = {
    ...process.env,
    XDG_CONFIG_HOME: sharedDir,
    HOME: sharedDir,
    STROVAN_DISABLE_TELEMETRY: '1',
    TQ_CONSOLE_BINARY: consoleBinary,
    TQ_CONSOLE_EXIT_FILE: exitFile,
    ...env,
  };
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: driverEnv,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driverProcess.stderr.on('data', (d) => { driverLog += d; });
  let driver;
  try {
    await waitForDriver(port, driverProcess);
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'tq-pro-ui',
        'webkitgtk:browserOptions': { binary: wrapper, args: ['--automation', ...args] },
      })
      .build();
    if (waitForPage) await waitForPageReady(driver);
  } catch (e) {
    driverProcess.kill('SIGKILL');
    rmSync(sharedDir, { recursive: true, force: true });
    throw new Error(`${e.message}\n${driverLog}`);
  }

  let stopped = false;
  const exitStatus = async (timeoutMs = 10000) => {
    for (let waited = 0; waited < timeoutMs; waited += 50) {
      if (existsSync(exitFile)) {
        const text = readFileSync(exitFile, 'utf8').trim();
        if (text !== '') return Number(text);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    return null;
  };
  return {
    driver,
    sharedDir,
    quorvelDir: path.join(sharedDir, 'Quorvel'),
    exitStatus,
    driverLog: () => driverLog,
    async stop() {
      if (stopped) return;
      stopped = true;
      try { await driver.quit(); } catch { /* the console may already be gone */ }
      driverProcess.kill('SIGTERM');
      await new Promise((r) => { if (driverProcess.exitCode !== null) r(); else driverProcess.once('exit', r); });
      rmSync(sharedDir, { recursive: true, force: true });
    },
  };
}

// Waits until the document has loaded and the bridge is in place.
export async function waitForPageReady(driver, timeoutMs = 15000) {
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

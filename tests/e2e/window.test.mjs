// The console's window, page, bridge and asset serving, driven end to end.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  test, startConsole, invoke, withTimeout, isRunning, consoleBinary, distDir, appOrigin, patienceMs,
} from './harness.mjs';

let app;
before(async () => { app = await startConsole(); });
after(async () => { await app?.stop(); });

test('one window "Quorvel Pro", 1440x940, that does not shrink below 1100x760', async () => {
  const { driver } = app;
  assert.equal((await driver.getAllWindowHandles()).length, 1);
  assert.equal(await driver.getTitle(), 'Quorvel Pro');
  assert.equal((await driver.getCapabilities()).get('browserName'), 'tq-pro-ui');
  const rect = await driver.manage().window().getRect();
  assert.deepEqual([rect.width, rect.height], [1440, 940]);
  await driver.manage().window().setRect({ width: 600, height: 400 });
  const small = await driver.manage().window().getRect();
  assert.ok(small.width >= 1100 && small.height >= 760, `shrank to ${small.width}x${small.height}`);
  await driver.manage().window().setRect({ width: 1500, height: 980 });
  const large = await driver.manage().window().getRect();
  assert.deepEqual([large.width, large.height], [1500, 980]);
  await driver.manage().window().setRect({ width: 1440, height: 940 });
});

test('the window carries the 16-pixel icon', () => {
  const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  const id = tree.match(/(0x[0-9a-f]+) "Quorvel Pro"/)?.[1];
  assert.ok(id, 'no window titled "Quorvel Pro" on the display');
  assert.match(execFileSync('xprop', ['-id', id, '_NET_WM_ICON'], { encoding: 'utf8' }), /Icon \(16 x 16\)/);
});

test('the page loads from the app origin with its style sheet applied and its module script run', async () => {
  const { driver } = app;
  assert.equal(await driver.getCurrentUrl(), `${appOrigin}/index.html`);
  const state = await driver.executeScript(`
    const sheet = [...document.styleSheets].find((s) => s.href && s.href.endsWith('/assets/index.css'));
    return { rules: sheet ? sheet.cssRules.length : -1,
             scripts: [...document.scripts].map((s) => s.type + ' ' + new URL(s.src).pathname) };`);
  assert.ok(state.rules > 0, 'style sheet not applied');
  assert.deepEqual(state.scripts, ['module /assets/index.js']);
  // The script has run: the bootstrap reached the host and replaced the "Loading" pill.
  await driver.wait(async () => driver.executeScript(
    'const p = document.getElementById("status-pill"); return !p || p.textContent.trim() !== "Loading";'), 10000);
});

test('invoke resolves with the JSON result and rejects with the host text as a plain string', async () => {
  const { driver, quorvelDir } = app;
  assert.deepEqual(await invoke(driver, 'pause_runtime'), { ok: true, value: null });
  const command = JSON.parse(readFileSync(path.join(quorvelDir, 'runtime_command.json'), 'utf8'));
  assert.equal(command.kind, 'Pause');
  assert.equal(typeof command.requested_at_unix_ms, 'number');

  for (const name of ['nope', 'plugin:window|close', 'Load_config']) {
    assert.deepEqual(await invoke(driver, name), { ok: false, error: `Command ${name} not found`, errorType: 'string' });
  }
  const bad = await invoke(driver, 'save_config', {});
  assert.deepEqual(bad, {
    ok: false,
    error: 'invalid args `config` for command `save_config`: command save_config missing required key config',
    errorType: 'string',
  });
  assert.equal(existsSync(path.join(quorvelDir, 'config.json')), false);

  const raw = await invoke(driver, 'save_config', undefined, { bytes: [1, 2, 3] });
  assert.equal(raw.error, 'invalid args `config` for command `save_config`: '
    + 'command save_config expected a value for key config but the IPC call used a bytes payload');

  const options = await invoke(driver, 'launch_options');
  assert.deepEqual(options, { ok: true, value: { initial_tab: null, initial_focus: null } });
});

// Fetches `url` from the page: { status, type, csp, body (Base64) }, or { error } when the load fails.
const fetchFromPage = (driver, url) => driver.executeAsyncScript(`
  const done = arguments[1];
  fetch(arguments[0]).then(async (r) => {
    const bytes = new Uint8Array(await r.arrayBuffer());
    let bin = ''; for (const b of bytes) bin += String.fromCharCode(b);
    done({ status: r.status, type: r.headers.get('content-type'),
           csp: r.headers.get('content-security-policy'), body: btoa(bin) });
  }, (e) => done({ error: String(e) }));`, url);

test('served assets equal the dist files byte for byte, typed by extension, without a CSP header', async () => {
  const { driver } = app;
  const cases = [
    ['/index.html', 'index.html', 'text/html'],
    ['/', 'index.html', 'text/html'],
    ['/assets/index.css', 'assets/index.css', 'text/css'],
    ['/assets/index.js', 'assets/index.js', 'text/javascript'],
    ['/assets/index.js/', 'assets/index.js', 'text/javascript'],
    ['/assets/%69ndex.js', 'assets/index.js', 'text/javascript'],
  ];
  for (const [url, file, type] of cases) {
    const got = await fetchFromPage(driver, url);
    assert.equal(got.status, 200, url);
    assert.equal(got.type.split(';')[0], type, url);
    assert.equal(got.csp, null, url);
    assert.ok(Buffer.from(got.body, 'base64').equals(readFileSync(path.join(distDir, file))), `${url} differs`);
  }
});

test('paths outside the table, case-changed ones included, are not served', async () => {
  const { driver } = app;
  for (const url of ['/Index.html', '/assets/INDEX.js', '/assets/index.CSS', '/missing.js', '/assets/%zz']) {
    const got = await fetchFromPage(driver, url);
    assert.ok(got.status === 404 || got.error !== undefined, `${url}: ${got.status}`);
  }
});

test('the view refuses to navigate or open windows outside the app origin', async () => {
  const { driver } = app;
  let hits = 0;
  const server = createServer((_req, res) => { hits += 1; res.end('<title>outside</title><script>window.__TQ_IPC__ ? 1 : 0</script>'); });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const outside = `http://127.0.0.1:${server.address().port}/`;
  try {
    await driver.executeScript('window.location.href = arguments[0];', outside);
    await driver.executeScript('window.open(arguments[0]);', outside);
    await driver.executeScript(`
      const frame = document.createElement('iframe');
      frame.id = 'outside-frame';
      frame.src = arguments[0];
      document.body.append(frame);`, outside);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await driver.getCurrentUrl(), `${appOrigin}/index.html`);
    assert.equal((await driver.getAllWindowHandles()).length, 1);
    assert.equal(hits, 0);
    await driver.executeScript('document.getElementById("outside-frame").remove();');
    assert.deepEqual(await invoke(driver, 'launch_options'), { ok: true, value: { initial_tab: null, initial_focus: null } });
  } finally {
    server.close();
  }
});

test('closing the window ends the console with exit code 0 and writes nothing', async () => {
  const fresh = await startConsole();
  try {
    await fresh.driver.close();
    assert.equal(await fresh.exitStatus(), 0);
    assert.equal(existsSync(fresh.quorvelDir), false);
  } finally {
    await fresh.stop();
  }
});

test('without a display the console exits 101 with the run error on standard error', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tq-e2e-'));
  const env = { ...process.env, XDG_CONFIG_HOME: dir, HOME: dir, STROVAN_DISABLE_TELEMETRY: '1' };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(consoleBinary, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  try {
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const code = await withTimeout(new Promise((r) => child.on('exit', r)), patienceMs, 'the console without a display');
    assert.equal(code, 101);
    assert.match(stderr, /^error while running Quorvel Pro UI: \S.*\n$/);
  } finally {
    child.kill('SIGKILL');
    rmSync(dir, { recursive: true, force: true });
  }
});

test('two consoles started at once each get their own driver and shared folder', async () => {
  const [first, second] = await Promise.all([startConsole(), startConsole({ args: ['--tab=settings'] })]);
  try {
    assert.notEqual(first.sharedDir, second.sharedDir);
    assert.deepEqual(await invoke(first.driver, 'pause_runtime'), { ok: true, value: null });
    assert.equal(existsSync(path.join(first.quorvelDir, 'runtime_command.json')), true);
    assert.equal(existsSync(second.quorvelDir), false);
    assert.deepEqual(await invoke(second.driver, 'launch_options'),
      { ok: true, value: { initial_tab: 'settings', initial_focus: null } });
  } finally {
    await Promise.all([first.stop(), second.stop()]);
  }
  assert.equal(existsSync(first.sharedDir) || existsSync(second.sharedDir), false);
});

test('a start that fails leaves no process and no temporary folder behind', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tq-e2e-fake-'));
  try {
    // Stands in for the console: leaves a process behind in its group, notes where, and fails.
    const fake = path.join(dir, 'fake-console.sh');
    writeFileSync(fake, `#!/bin/sh\nsleep 300 &\necho "$! $XDG_CONFIG_HOME" > "${dir}/left"\nexit 1\n`, { mode: 0o755 });
    await assert.rejects(startConsole({ env: { TQ_CONSOLE_BINARY: fake } }));
    const [pid, sharedDir] = readFileSync(path.join(dir, 'left'), 'utf8').trim().split(' ');
    assert.equal(isRunning(Number(pid)), false, `process ${pid} is still running`);
    assert.equal(existsSync(sharedDir), false);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

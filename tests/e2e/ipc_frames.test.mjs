// IPC answers only the top frame's bridge: script in any other frame of the app page, sandboxed or
// not, is refused and changes nothing.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole, invoke } from './harness.mjs';

let app;
before(async () => { app = await startConsole(); });
after(async () => { await app?.stop(); });

const refused = 'refused: IPC is not available to this page';

// Run inside a frame: posts to the message handler as the bridge would but without its key,
// behind a guessed key, and a message that is not text; and tries the top frame's bridge.
const attempts = `
  const done = arguments[arguments.length - 1];
  (async () => {
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tqipc;
    const out = { origin: window.origin, handler: Boolean(handler) };
    const messages = { plain: '{"cmd":"pause_runtime","args":{}}',
                       guessed: '0123456789abcdef0123456789abcdef{"cmd":"pause_runtime","args":{}}',
                       notText: 7 };
    for (const [name, message] of Object.entries(messages)) {
      try { out[name] = 'answered: ' + await handler.postMessage(message); }
      catch (e) { out[name] = 'refused: ' + (e && e.message); }
    }
    try { out.parentBridge = typeof window.parent.__TQ_IPC__; } catch (e) { out.parentBridge = 'blocked'; }
    return out;
  })().then(done, (e) => done({ error: String(e) }));`;

async function attemptsInFrame(driver, id, sandbox) {
  await driver.executeScript(`
    const frame = document.createElement('iframe');
    frame.id = arguments[0];
    if (arguments[1] !== null) frame.sandbox = arguments[1];
    document.body.append(frame);`, id, sandbox);
  await driver.switchTo().frame(await driver.findElement({ id }));
  try {
    return await driver.executeAsyncScript(attempts);
  } finally {
    await driver.switchTo().defaultContent();
    await driver.executeScript('document.getElementById(arguments[0]).remove();', id);
  }
}

test('a sandboxed frame and a child frame are refused; the page itself still gets answers', async () => {
  const { driver, quorvelDir } = app;
  const cases = [
    // about:blank with scripts but without its origin: "null", no access to the page.
    ['sandboxed-frame', 'allow-scripts', { origin: 'null', parentBridge: 'blocked' }],
    // about:blank of the app's own origin: it may call the page's bridge, which is the page's own.
    ['child-frame', null, { origin: 'quorvel://app', parentBridge: 'object' }],
  ];
  for (const [id, sandbox, expected] of cases) {
    assert.deepEqual(await attemptsInFrame(driver, id, sandbox), {
      ...expected, handler: true, plain: refused, guessed: refused, notText: refused,
    }, id);
  }
  assert.equal(existsSync(path.join(quorvelDir, 'runtime_command.json')), false);

  assert.deepEqual(await invoke(driver, 'pause_runtime'), { ok: true, value: null });
  assert.equal(existsSync(path.join(quorvelDir, 'runtime_command.json')), true);
});

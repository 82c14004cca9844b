// A file-size limit on the running console makes a save fail with the system's text; the
// console lives on and the old file stays whole.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole, invoke, consolePid, isRunning } from './harness.mjs';

let app;
before(async () => { app = await startConsole(); });
after(async () => { await app?.stop(); });

test('a save past the file-size limit fails with "File too large" and leaves the file', async () => {
  const { driver, sharedDir, quorvelDir } = app;
  const pid = consolePid(sharedDir);
  assert.ok(pid, 'console process not found');
  const config = path.join(quorvelDir, 'config.json');
  mkdirSync(quorvelDir, { recursive: true });
  writeFileSync(config, 'previous');
  execFileSync('prlimit', ['--pid', String(pid), '--fsize=400']);

  const defaults = { mode: 'Both', hotkey: 'Pause', confidence_threshold: 0.1, exclusion_list: [],
                     hebrew_layout: 'Si1452Classic', buffer_size: 64 };
  const saved = await invoke(driver, 'save_config', { config: defaults });
  assert.deepEqual(saved, { ok: false, error: 'IO error: File too large (os error 27)', errorType: 'string' });
  assert.ok(isRunning(pid), 'the console ended');
  assert.equal(readFileSync(config, 'utf8'), 'previous');
  assert.deepEqual(readdirSync(quorvelDir), ['config.json']);
});

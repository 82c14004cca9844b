// The host lets go of the page's messages as it answers them: a console left polling all day keeps
// the same memory in its own process.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test, startConsole, consolePid } from './harness.mjs';

let app;
before(async () => { app = await startConsole(); });
after(async () => { await app?.stop(); });

// The process's own memory (kB): heaps and allocators, not the files it maps.
const anonymousKb = (pid) => Number(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss_Anon:\s+(\d+) kB/m)[1]);

const polls = (driver, count) => driver.executeAsyncScript(`
  const [count, done] = arguments;
  (async () => { for (let i = 0; i < count; i++) await window.__TQ_IPC__.invoke('load_runtime_status'); })()
    .then(() => done(null), (e) => done(String(e)));`, count);

test('thousands of status polls leave the host process no larger', async () => {
  const pid = consolePid(app.sharedDir);
  assert.ok(pid, 'console process not found');
  assert.equal(await polls(app.driver, 1000), null);  // what a first use sets up stays
  const before = anonymousKb(pid);
  assert.equal(await polls(app.driver, 6000), null);
  // Kept until the script heap collects, 6,000 polls held about 4 MiB.
  const grown = anonymousKb(pid) - before;
  assert.ok(grown < 2048, `the host process grew ${grown} kB over 6,000 polls`);
});

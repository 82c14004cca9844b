// Dictionary view with 10,000 user entries on the real console: the time of one filter keystroke
// and of one "Add Entry", measured in the page with performance.now(). Each figure covers the
// handler and the layout it forces, as the user waits for both.
//
//   TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/dictionary_view_bench.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { withConsole } from '../tests/e2e/harness.mjs';

const ENTRIES = 10000;
const RUNS = 5;

const measure = `
  const [kind, done] = arguments;
  const search = document.getElementById('dictionary-search');
  const type = (text) => { search.value = text; search.dispatchEvent(new Event('input')); };
  const timed = (action) => {
    document.body.offsetHeight;
    const start = performance.now();
    action();
    document.body.offsetHeight;
    return performance.now() - start;
  };
  let ms;
  if (kind === 'narrow') { type(''); ms = timed(() => type('word12')); }
  else if (kind === 'widen') { type('word12'); ms = timed(() => type('')); }
  else { type(''); ms = timed(() => document.getElementById('add-entry-btn').click()); }
  requestAnimationFrame(() => done(ms));`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

await withConsole({}, async ({ driver, quorvelDir }) => {
  mkdirSync(quorvelDir, { recursive: true });
  const entries = Array.from({ length: ENTRIES }, (_, i) => ({ from: `word${i}`, to: `slovo${i}` }));
  writeFileSync(path.join(quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries, excluded: [] }));
  await driver.executeScript(`document.querySelector('[data-tab-target="dictionary"]').click();
    document.getElementById('reload-btn').click();`);
  await driver.wait(() => driver.executeScript(
    `return document.querySelectorAll('.dictionary-row').length === ${ENTRIES};`), 120000);
  for (const kind of ['narrow', 'widen', 'add']) {
    const times = [];
    for (let run = 0; run < RUNS; run += 1) times.push(await driver.executeAsyncScript(measure, kind));
    console.log(`${kind.padEnd(6)} median ${median(times).toFixed(1)} ms  runs ${times.map((t) => t.toFixed(0)).join(' ')}`);
  }
});

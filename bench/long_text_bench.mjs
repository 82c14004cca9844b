// One very long text in an editable list: the time of one rebuild of that list (an input event on its
// filter field, handler and forced layout), with one 100 KB unbroken item among 200 short ones,
// against the same lists with only short items, side by side in one run. Covers the entry list and
// the excluded terms (Dictionary tab) and the excluded processes and accepted wordforms (Settings tab,
// sections open).
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/long_text_bench.mjs [--runs 5]
// TQ_CONSOLE_BINARY=<path> measures another console executable.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { withConsole } from '../tests/e2e/harness.mjs';

const { values: opts } = parseArgs({ options: { runs: { type: 'string', default: '5' } } });
const RUNS = Number(opts.runs);
const SHORT = 200;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const lists = [
  ['entry', 'dictionary', 'dictionary-search', null],
  ['term', 'dictionary', 'excluded-search', null],
  ['process', 'settings', 'excluded-process-search', 'excluded-process-details'],
  ['wordform', 'settings', 'accepted-word-search', 'accepted-word-details'],
];

function writeFiles(dir, long) {
  const item = (i, prefix) => (i === 7 && long ? prefix.repeat(100 * 1024) : `${prefix}${i}`);
  const range = Array.from({ length: SHORT }, (_, i) => i);
  writeFileSync(path.join(dir, 'config.json'), JSON.stringify({
    mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
    exclusion_list: range.map((i) => `${item(i, 'p')}.exe`),
    spellcheck_accepted_words: range.map((i) => item(i, 'w')),
  }));
  writeFileSync(path.join(dir, 'dictionary_custom.json'), JSON.stringify({
    entries: range.map((i) => ({ from: item(i, 'f'), to: `t${i}` })),
    excluded: range.map((i) => item(i, 'e')),
  }));
}

const measure = `
  const [tab, search_id, details_id, done] = arguments;
  document.querySelector('[data-tab-target="' + tab + '"]').click();
  if (details_id) document.getElementById(details_id).open = true;
  const search = document.getElementById(search_id);
  document.body.offsetHeight;
  const start = performance.now();
  search.value = '';
  search.dispatchEvent(new Event('input', { bubbles: true }));
  document.body.offsetHeight;
  const ms = performance.now() - start;
  requestAnimationFrame(() => done(ms));`;

async function measureAll(long) {
  return withConsole({}, async ({ driver, quorvelDir }) => {
    await driver.manage().setTimeouts({ script: 120000 });
    mkdirSync(quorvelDir, { recursive: true });
    writeFiles(quorvelDir, long);
    await driver.executeScript('document.getElementById("reload-btn").click();');
    await driver.wait(() => driver.executeScript(`return document.getElementById('log').firstElementChild
      ?.textContent.endsWith('Bootstrap loaded from tq-ui-api.') ?? false;`), 60000);
    const result = {};
    for (const [name, tab, search, details] of lists) {
      const times = [];
      for (let i = 0; i < RUNS; i += 1) times.push(await driver.executeAsyncScript(measure, tab, search, details));
      result[name] = times;
    }
    return result;
  });
}

const short = await measureAll(false);
const long = await measureAll(true);
for (const [name] of lists) {
  const [s, l] = [median(short[name]), median(long[name])];
  console.log(`${name.padEnd(9)} rebuild with a 100 KB item ${l.toFixed(1).padStart(8)} ms, short items only ` +
    `${s.toFixed(1).padStart(6)} ms (runs ${long[name].map((t) => t.toFixed(0)).join(' ')} / ` +
    `${short[name].map((t) => t.toFixed(1)).join(' ')})`);
}

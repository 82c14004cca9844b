// A mouse drag across a long value, then Ctrl+C, against the same drag across ASCII of the same
// length, side by side in one run: the status line, the Runtime card's note, the Current Status
// backend row, an excluded term's cell (from the table's head into the next row), an entry's text
// field and the Settings main hotkey field (inside each, along its line from the start of its text
// to the end of what it shows, in its value's direction), the entry's field also once a key in it
// has put its whole value in, as an edit does ("entry edited"), with a value of 10,000 and 100,000
// characters in ASCII, Hebrew and Arabic (words broken by numbers: many direction runs). For each
// drag: its time, the Ctrl+C keystroke's, the page's longest stall meanwhile (a 20 ms timer in the
// page), and whether a paste then holds the whole value (for a text field, how many characters it
// holds, and then Ctrl+A and Ctrl+C in the field: its time and whether the paste is whole). --only
// names the cases to measure, --lengths the value lengths.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/drag_bench.mjs [--rounds 2] [--limit 20] [--also PATH] [--language English|Hebrew] \
//     [--only 'hotkey field,status line'] [--lengths 10000,100000]
// --also PATH measures a second console executable in the same run, the two taking turns; a drag
// that has not ended after --limit seconds is recorded as such (any other failure too, its error
// printed), and its console is replaced.
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { consoleBinary, startConsole } from '../tests/e2e/harness.mjs';
import { reloadPage } from '../tests/e2e/layout_probe.mjs';
import { dragAndCopy, copyWholeField, Key } from '../tests/e2e/drag_copy.mjs';

const { values: opts } = parseArgs({
  options: {
    rounds: { type: 'string', default: '2' },
    limit: { type: 'string', default: '20' },
    also: { type: 'string' },
    language: { type: 'string', default: 'English' },
    only: { type: 'string' },
    lengths: { type: 'string', default: '10000,100000' },
  },
});
const LIMIT_MS = Number(opts.limit) * 1000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fill = (unit, n) => unit.repeat(Math.ceil(n / unit.length)).slice(0, n);
const scripts = [['ASCII', 'abcdefgh12 '], ['Hebrew', 'שלום עולם 123 '], ['Arabic', 'مرحبا بالعالم 456 ']];
const lengths = opts.lengths.split(',').map(Number);
// Each drag: from the start edge of the first element to the end edge of the second; a table's
// head is entered a little inside its start edge, since outside it lies the scrolling box's frame.
const boxes = [
  ['status line', 'overview', '#status-text > :first-child', '#status-text > :last-child'],
  ['Runtime card', 'overview', '#summary-grid .summary-card:nth-child(2) small > span', '#summary-grid .summary-card:nth-child(3) > span'],
  ['status row', 'overview', '#runtime-status dt:nth-of-type(4)', '#runtime-status dt:nth-of-type(5)'],
  ['term cell', 'dictionary', '.table-wrap:has(#excluded-list) thead th', '#excluded-list tr:nth-child(2) strong'],
  ['entry field', 'dictionary', '.dictionary-row input[data-field="from"]', '.dictionary-row input[data-field="from"]'],
  ['entry edited', 'dictionary', '.dictionary-row input[data-field="from"]', '.dictionary-row input[data-field="from"]'],
  ['hotkey field', 'settings', 'input[name="hotkey"]', 'input[name="hotkey"]'],
].filter(([name]) => opts.only === undefined || opts.only.split(',').includes(name));
// A text field: a drag across the text it shows copies what it selects, which the bench counts.
const isField = (css) => css.includes('input');

const files = (dir, value, language) => {
  writeFileSync(path.join(dir, 'config.json'), JSON.stringify({
    mode: 'Auto', hotkey: value, confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
    exclusion_list: [], ui_language: language,
  }));
  // Newest first: the value's row, then the other one.
  writeFileSync(path.join(dir, 'dictionary_custom.json'), JSON.stringify({ entries: [{ from: value, to: 'x' }], excluded: ['term', value] }));
  const status = path.join(dir, 'runtime_status.json');
  writeFileSync(`${status}.new`, JSON.stringify({
    is_running: true, is_paused: false, mode: 'Auto', backend: value, process_id: 4242, updated_at_unix_ms: Date.now(),
  }));
  renameSync(`${status}.new`, status);
};

// A box that holds only the start of a long value keeps the whole of it in data-value.
const shows = `const v = document.getElementById('status-text').children[1];
  return (v?.getAttribute('data-value') ?? v?.textContent ?? '').endsWith(arguments[0]);`;

// Opens a console showing `value` everywhere; returns it.
async function open(binary, value) {
  const app = await startConsole({ env: { TQ_CONSOLE_BINARY: binary } });
  mkdirSync(app.quorvelDir, { recursive: true });
  files(app.quorvelDir, value, opts.language);
  await app.driver.manage().setTimeouts({ script: LIMIT_MS });
  await reloadPage(app.driver);
  await app.driver.wait(() => app.driver.executeScript(shows, value.slice(-30)), 30000, 'the value shown');
  return app;
}

// One drag and copy; rejects when the drag did not end within the limit.
async function drag(driver, name, tab, from, to, value) {
  await driver.executeScript('document.querySelector(\'[data-tab-target="\' + arguments[0] + \'"]\').click();', tab);
  await driver.wait(() => driver.executeScript('return document.querySelector(arguments[0]) !== null;', from), 30000, from);
  if (name === 'entry edited') {
    await driver.executeScript('document.querySelector(arguments[0]).focus();', from);
    await driver.actions().sendKeys(Key.END).perform();
    await driver.wait(() => driver.executeScript('return !document.querySelector(arguments[0]).hasAttribute("data-partial");', from),
      LIMIT_MS, 'the whole value');
  }
  const inset = from.includes('thead') || isField(from) ? 2 : undefined;
  const { dragMs, copyMs, stall, pasted } = await dragAndCopy(driver, from, to, LIMIT_MS, { inset, ownDirection: isField(from) });
  const result = { dragMs, copyMs, stall, whole: pasted.includes(value), copied: pasted.length };
  if (!isField(from)) return result;
  // In a field, then Select All and Ctrl+C: the copy holds the value whole.
  const all = await copyWholeField(driver, from, LIMIT_MS);
  return { ...result, allMs: all.copyMs, whole: all.pasted === value };
}

// Every drag of one value with one console, a new console after a drag that did not end.
async function measureValue(binary, value) {
  const result = {};
  let app = await open(binary, value);
  try {
    for (const [name, tab, from, to] of boxes) {
      try {
        result[name] = await drag(app.driver, name, tab, from, to, value);
      } catch (error) {
        console.error(`${name}: ${error.message.split('\n')[0]}`);
        result[name] = null;
        await app.stop();
        app = await open(binary, value);
      }
    }
  } finally {
    await app.stop();
  }
  return result;
}

const binaries = [['console', consoleBinary]];
if (opts.also) binaries.push(['also', opts.also]);
const runs = new Map(); // "binary|length|script|box" → list of results (null: did not end)
for (let round = 0; round < Number(opts.rounds); round += 1) {
  for (const length of lengths) {
    for (const [script, unit] of scripts) {
      for (const [label, binary] of binaries) {
        const result = await measureValue(binary, fill(unit, length));
        for (const [box, r] of Object.entries(result)) {
          const key = [label, length, script, box].join('|');
          runs.set(key, [...(runs.get(key) ?? []), r]);
        }
      }
    }
  }
}

const summary = (results) => {
  if (results.some((r) => r === null)) return null;
  return { drag: median(results.map((r) => r.dragMs)), copy: median(results.map((r) => r.copyMs)),
    stall: median(results.map((r) => r.stall)), whole: results.every((r) => r.whole),
    copied: median(results.map((r) => r.copied)), all: median(results.map((r) => r.allMs)) };
};
console.log(`${opts.language} page, ${opts.rounds} rounds, drag limit ${opts.limit} s; medians: drag, Ctrl+C, longest stall`);
for (const [label] of binaries) {
  for (const length of lengths) {
    for (const [name, , from] of boxes) {
      const anchor = summary(runs.get([label, length, 'ASCII', name].join('|')));
      for (const [script] of scripts) {
        const s = summary(runs.get([label, length, script, name].join('|')));
        const text = s === null ? `drag did not end within ${opts.limit} s`
          : `drag ${s.drag} ms (${anchor ? `${s.drag - anchor.drag >= 0 ? '+' : ''}${s.drag - anchor.drag} ms against ASCII` : 'no ASCII anchor'}), ` +
            `Ctrl+C ${s.copy} ms, stall ${Math.round(s.stall)} ms, ` +
            (isField(from) ? `copy ${s.copied} characters; Select All, Ctrl+C ${s.all} ms, ` : '') +
            `copy ${s.whole ? 'whole' : 'NOT whole'}`;
        console.log(`${label}: ${String(length).padStart(6)} ${script.padEnd(6)} ${name.padEnd(12)} ${text}`);
      }
    }
  }
}

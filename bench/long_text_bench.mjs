// Very long texts, against the same page with short ones, side by side in one run.
//
// 1. Lists: one rebuild of an editable list (an input event on its filter field, handler and forced
//    layout), with one 100 KB unbroken item among 200 short ones. Covers the entry list and the
//    excluded terms (Dictionary tab) and the excluded processes and accepted wordforms (Settings tab,
//    sections open).
// 2. Status texts on the Overview: what a poll's change costs once the page has written it (the
//    layout it leaves, then the next frame's rendering), for a changed backend of 100 KB against a
//    short one, and for a changed time stamp beside a 100 KB backend against a short one.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/long_text_bench.mjs [--runs 5] [--also PATH] [--skip-lists]
// TQ_CONSOLE_BINARY=<path> measures another console executable; --also PATH measures a second one in
// the same run, the two taking turns (for a before/after comparison).
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { consoleBinary, withConsole } from '../tests/e2e/harness.mjs';

const { values: opts } = parseArgs({
  options: {
    runs: { type: 'string', default: '5' },
    also: { type: 'string' },
    'skip-lists': { type: 'boolean', default: false },
  },
});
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

async function measureAll(long, binary) {
  return withConsole({ env: { TQ_CONSOLE_BINARY: binary } }, async ({ driver, quorvelDir }) => {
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

// In the page: resolves once the next poll has written its texts, with [layout ms, frame ms]: the
// layout the written texts leave, forced at once, then the rendering of the frame after it.
const afterNextPoll = `
  const done = arguments[arguments.length - 1];
  const observer = new MutationObserver(() => {
    observer.disconnect();
    const start = performance.now();
    document.body.offsetHeight;
    const layout = performance.now() - start;
    requestAnimationFrame(() => {
      const frame = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done([layout, performance.now() - frame]);
      channel.port2.postMessage(0);
    });
  });
  observer.observe(document.body, { subtree: true, childList: true, characterData: true });`;

const statusText = (backend, stamp) => JSON.stringify({
  is_running: true, is_paused: false, mode: 'Auto', backend, process_id: 4242, updated_at_unix_ms: stamp,
});

// Each case gives the status of run i; every run changes what the poll shows.
const longBackend = (i) => (i % 2 ? 'x' : 'y').repeat(100 * 1024);
const statusCases = [
  ['backend changed, short', (i) => statusText(`engine-${i}`, 1700000000123)],
  ['backend changed, 100 KB', (i) => statusText(longBackend(i), 1700000000123)],
  ['time changed, short backend', (i) => statusText('engine', 1700000000123 + 1000 * i)],
  ['time changed, 100 KB backend', (i) => statusText(longBackend(0), 1700000000123 + 1000 * i)],
];

async function measureStatus(binary) {
  return withConsole({ env: { TQ_CONSOLE_BINARY: binary } }, async ({ driver, quorvelDir }) => {
    await driver.manage().setTimeouts({ script: 10000 });
    mkdirSync(quorvelDir, { recursive: true });
    const file = path.join(quorvelDir, 'runtime_status.json');
    const write = (text) => { writeFileSync(`${file}.new`, text); renameSync(`${file}.new`, file); };
    const result = {};
    for (const [name, status] of statusCases) {
      write(status(0));
      await new Promise((r) => setTimeout(r, 2500)); // a poll has shown the case's first status
      const times = [];
      for (let i = 1; i <= RUNS; i += 1) {
        const measured = driver.executeAsyncScript(afterNextPoll);
        await new Promise((r) => setTimeout(r, 100));
        write(status(i));
        times.push(await measured);
      }
      result[name] = times;
    }
    return result;
  });
}

const binaries = [['console', consoleBinary]];
if (opts.also) binaries.push(['also', opts.also]);
const format = (times) => times.map((t) => t.toFixed(0)).join(' ');

// Adds each list of times in `result` (name → times) to `into`'s list of the same name.
const gather = (into, result) => {
  for (const [name, times] of Object.entries(result)) into[name] = [...(into[name] ?? []), ...times];
};

// The binaries, and the long and short lists, take turns over two rounds, so that a change in the
// machine's load falls on all of them.
if (!opts['skip-lists']) {
  const rebuilds = new Map(binaries.map(([label]) => [label, { short: {}, long: {} }]));
  for (let round = 0; round < 2; round += 1) {
    for (const [label, binary] of binaries) {
      gather(rebuilds.get(label).short, await measureAll(false, binary));
      gather(rebuilds.get(label).long, await measureAll(true, binary));
    }
  }
  for (const [label, { short, long }] of rebuilds) {
    for (const [name] of lists) {
      const [s, l] = [median(short[name]), median(long[name])];
      console.log(`${label}: ${name.padEnd(9)} rebuild with a 100 KB item ${l.toFixed(1).padStart(8)} ms, short items only ` +
        `${s.toFixed(1).padStart(6)} ms, ratio ${(l / s).toFixed(2)} (runs ${format(long[name])} / ${format(short[name])})`);
    }
  }
}

const status = new Map(binaries.map(([label]) => [label, {}]));
for (let round = 0; round < 2; round += 1) {
  for (const [label, binary] of binaries) gather(status.get(label), await measureStatus(binary));
}
for (const [label, cases] of status) {
  for (const [name, times] of Object.entries(cases)) {
    const [layout, frame] = [median(times.map(([l]) => l)), median(times.map(([, f]) => f))];
    console.log(`${label}: status, ${name.padEnd(29)} layout ${layout.toFixed(1).padStart(6)} ms, next frame ` +
      `${frame.toFixed(1).padStart(6)} ms (runs ${format(times.map(([l]) => l))} / ${format(times.map(([, f]) => f))})`);
  }
}

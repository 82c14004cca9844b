// The Dictionary view on the real console with a large user dictionary. For each size:
//   load    "Reload" on the Overview until the bootstrap has been logged (host read, reply, render);
//   show    the Dictionary tab clicked (the list at its top) until the frame showing the last entry
//           is drawn, scrolling to the bottom once per frame (what a user who opens the view and
//           scrolls down waits for);
//   narrow / widen   one filter keystroke ("" → "word12", back to ""), handler and forced layout;
//   refill  the widening keystroke until the last entry is drawn, the same way;
//   add / remove     "Add Entry", then "Remove" on the new rows (the draft is clean again after it);
//   edit    one keystroke in an entry field (typed and erased again, so the draft ends clean);
//   setting one keystroke in a Settings field, its tab shown (the dirty flags compare both drafts);
//           both averaged over 20 keystrokes, as the page's clock has a resolution of 1 ms, and
//           measured in turns; their ratio (handler and frame, per pair, median) is the entry
//           keystroke against its anchor, the Settings keystroke;
//   save    "Save Dictionary" until the bootstrap that follows has been logged;
//   ipc-save "save_user_dictionary" of the same number of pairs as the page waits for it: from the
//           bridge's call until its promise settles (the message's text made, posted, read, the
//           file written, the reply back), the first time in the console's process ("first") and
//           warm; the pairs are process_bench's, so that its in-process row compares;
//   ipc-post the same message to "launch_options", which reads it and ignores its arguments: the
//           bridge and the host's reading of the message without the save.
// Times are measured in the page with performance.now(). The keystroke and button rows give the
// handler with the layout it forces, and apart from it the rendering of the frame that follows (style,
// layout and paint left to it), without the wait for that frame. Medians of the runs; the 100-entry
// dictionary is the anchor for the other keystroke and button rows.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/dictionary_view_bench.mjs [--sizes 100,10000,100000] [--runs 5]
// TQ_CONSOLE_BINARY=<path> measures another console executable.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { withConsole } from '../tests/e2e/harness.mjs';

const { values: opts } = parseArgs({
  options: { sizes: { type: 'string', default: '100,10000,100000' }, runs: { type: 'string', default: '5' } },
});
const sizes = opts.sizes.split(',').map(Number);
const RUNS = Number(opts.runs);
const REACH_CAP_MS = 60000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: runs one action of `kind`, returns its time in ms (-1: the last entry was not reached
// within the cap).
const measure = `
  const [kind, total, cap, done] = arguments;
  const by_id = (id) => document.getElementById(id);
  const list = by_id('dictionary-list');
  const search = by_id('dictionary-search');
  const type = (field, text) => { field.value = text; field.dispatchEvent(new Event('input', { bubbles: true })); };
  // The handler with the layout it forces, then the rendering of the next frame (styles, layout and
  // paint the handler left for it): [handler ms, frame ms], so the wait for the frame is not counted.
  const timed = (action, repeat = 1) => {
    document.body.offsetHeight;
    const start = performance.now();
    for (let i = 0; i < repeat; i += 1) { action(i); document.body.offsetHeight; }
    const handled = (performance.now() - start) / repeat;
    requestAnimationFrame(() => {
      const frame = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done([handled, performance.now() - frame]);
      channel.port2.postMessage(0);
    });
  };
  const last_on_screen = () => {
    const row = list.querySelector('.dictionary-row[data-entry-index="' + (total - 1) + '"]');
    if (row === null) return false;
    const [r, box] = [row.getBoundingClientRect(), list.getBoundingClientRect()];
    return r.height > 0 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
  };
  // Scrolls to the bottom once per frame until the last entry is on screen, and counts until the
  // frame that shows it has been rendered.
  const reach_last = (action) => {
    const start = performance.now();
    action();
    const step = () => {
      list.scrollTop = list.scrollHeight;
      if (last_on_screen()) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now() - start);
        channel.port2.postMessage(0);
        return;
      }
      if (performance.now() - start > cap) return done(-1);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  };
  const first_field = () => list.querySelector('.dictionary-row[data-entry-index="0"] [data-field="from"]');
  const settings_field = document.querySelector('#config-form [name="buffer_size"]');
  if (kind === 'show') {
    // From the top of the list, with the Overview shown and drawn.
    if (search.value !== '') type(search, '');
    document.querySelector('[data-tab-target="dictionary"]').click();
    list.scrollTop = 0;
    requestAnimationFrame(() => setTimeout(() => {
      document.querySelector('[data-tab-target="overview"]').click();
      requestAnimationFrame(() => setTimeout(() => {
        reach_last(() => document.querySelector('[data-tab-target="dictionary"]').click());
      }));
    }));
  } else if (kind === 'narrow') { type(search, ''); requestAnimationFrame(() => setTimeout(() => timed(() => type(search, 'word12')))); }
  else if (kind === 'widen') { type(search, 'word12'); requestAnimationFrame(() => setTimeout(() => timed(() => type(search, '')))); }
  else if (kind === 'refill') {
    type(search, 'word12');
    list.scrollTop = 0;
    requestAnimationFrame(() => setTimeout(() => reach_last(() => type(search, ''))));
  }
  else if (kind === 'add') timed(() => by_id('add-entry-btn').click());
  else if (kind === 'remove') {
    timed(() => list.querySelector('.dictionary-row[data-entry-index="0"] [data-action="remove-entry"]').click());
  } else if (kind === 'type') { const f = first_field(); type(f, f.value + 'a'); done(0); }
  else if (kind === 'erase') { const f = first_field(); type(f, f.value.slice(0, -1)); done(0); }
  else if (kind === 'edit' || kind === 'setting') {
    // Each with its own tab shown, drawn once before. The page's clock ticks in whole milliseconds:
    // 20 keystrokes, typed and erased, averaged.
    const [tab, f, extra] = kind === 'edit' ? ['dictionary', first_field(), 'a'] : ['settings', settings_field, '1'];
    document.querySelector('[data-tab-target="' + tab + '"]').click();
    const text = f.value;
    requestAnimationFrame(() => setTimeout(() => timed((i) => type(f, i % 2 === 0 ? text + extra : text), 20)));
  } else if (kind === 'show_dictionary') {
    document.querySelector('[data-tab-target="dictionary"]').click();
    done(0);
  } else if (kind === 'save') {
    const entries = by_id('log').children.length;
    const start = performance.now();
    by_id('save-dictionary-btn').click();
    const step = () => {
      const first = by_id('log').firstElementChild;
      if (by_id('log').children.length >= entries + 2 && first.textContent.endsWith('Bootstrap loaded from tq-ui-api.')) {
        return done(performance.now() - start);
      }
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }`;

const flags = (driver) => driver.executeScript(`return [document.getElementById('dictionary-meta').textContent,
  document.getElementById('config-dirty-indicator').textContent, document.getElementById('dictionary-dirty-indicator').textContent];`);

const show = (ms) => (ms < 0 ? `> ${REACH_CAP_MS / 1000} s` : `${ms.toFixed(1)} ms`);

async function benchSize(total) {
  await withConsole({}, async ({ driver, quorvelDir }) => {
    await driver.manage().setTimeouts({ script: 10 * REACH_CAP_MS });
    mkdirSync(quorvelDir, { recursive: true });
    const entries = Array.from({ length: total }, (_, i) => ({ from: `word${i}`, to: `slovo${i}` }));
    writeFileSync(path.join(quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries, excluded: [] }, null, 2));
    const load = await driver.executeAsyncScript(`const done = arguments[0];
      const start = performance.now();
      document.getElementById('reload-btn').click();
      const step = () => document.getElementById('dictionary-meta').textContent.startsWith('${total}/${total}')
        && document.getElementById('log').firstElementChild?.textContent.endsWith('Bootstrap loaded from tq-ui-api.')
        ? done(performance.now() - start) : requestAnimationFrame(step);
      requestAnimationFrame(step);`);
    const ipc = (command) => driver.executeAsyncScript(`const [command, total, done] = arguments;
      const entries = Array.from({ length: total }, (_, i) => ({ from: 'privet' + i, to: 'привет' + i }));
      const start = performance.now();
      window.__TQ_IPC__.invoke(command, { dict: { entries, excluded: ['term'] } })
        .then(() => done(performance.now() - start), () => done(-1));`, command, total);
    const firstSave = await ipc('save_user_dictionary');
    const [warmSaves, posts] = [[], []];
    for (let i = 0; i < RUNS; i += 1) warmSaves.push(await ipc('save_user_dictionary'));
    for (let i = 0; i < RUNS; i += 1) posts.push(await ipc('launch_options'));
    if ([firstSave, ...warmSaves, ...posts].some((ms) => ms < 0)) throw new Error('an IPC call failed');
    const run = (kind) => driver.executeAsyncScript(measure, kind, total, REACH_CAP_MS);
    const times = async (kind, count = RUNS) => {
      const values = [];
      for (let i = 0; i < count; i += 1) values.push(await run(kind));
      return values;
    };
    const rows = [[`load`, [load]], ['ipc-save first', [firstSave]], ['ipc-save', warmSaves], ['ipc-post', posts]];
    rows.push(['show', await times('show', Math.min(RUNS, 3))]);
    rows.push(['narrow', await times('narrow')]);
    rows.push(['widen', await times('widen')]);
    rows.push(['refill', await times('refill', Math.min(RUNS, 3))]);
    rows.push(['add', await times('add')]);
    const added = await flags(driver);
    rows.push(['remove', await times('remove')]);
    const removed = await flags(driver);
    await run('type');
    const dirty = await flags(driver);
    await run('erase');
    const clean = await flags(driver);
    const [edit, setting] = [[], []];
    for (let i = 0; i < RUNS; i += 1) {
      edit.push(await run('edit'));
      setting.push(await run('setting'));
    }
    await run('show_dictionary');
    rows.push(['edit', edit], ['setting', setting]);
    rows.push(['save', await times('save', Math.min(RUNS, 3))]);
    console.log(`== ${total} entries (handler and its layout + the next frame's rendering)`);
    const ms = (v) => v.toFixed(v < 10 ? 2 : 0);
    for (const [kind, values] of rows) {
      if (Array.isArray(values[0])) {
        const [handled, frames] = [values.map((v) => v[0]), values.map((v) => v[1])];
        console.log(`${kind.padEnd(14)} median ${show(median(handled)).padStart(10)} + ${show(median(frames)).padStart(8)}` +
          `   runs ${values.map(([h, f]) => `${ms(h)}+${ms(f)}`).join(' ')}`);
      } else {
        const shown = values.some((v) => v < 0) ? show(-1) : show(median(values));
        console.log(`${kind.padEnd(14)} median ${shown.padStart(10)}   runs ${values.map(ms).join(' ')}`);
      }
    }
    const ratios = edit.map(([h, f], i) => (h + f) / (setting[i][0] + setting[i][1]));
    console.log(`edit / setting (handler + frame): median ${median(ratios).toFixed(2)}   runs ${ratios.map((r) => r.toFixed(2)).join(' ')}`);
    console.log(`after add: ${added.join(' | ')}`);
    console.log(`after remove: ${removed.join(' | ')}`);
    console.log(`while typed: ${dirty.join(' | ')}; erased again: ${clean.join(' | ')}`);
  });
}

for (const total of sizes) await benchSize(total);

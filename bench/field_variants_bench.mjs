// A mouse drag along an entry's text field holding a long value, for other forms of the field side by
// side in one page: the row's "from" field is hidden and each form in turn put before it with the
// whole value, then dragged along its line from the start of its text, as bench/drag_bench.mjs
// drags the field itself. Medians of the drag's time per form; no form here is the page's own.
//
//   cmake --build build && TQ_BUILD_DIR=build dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node bench/field_variants_bench.mjs [--script Hebrew|Arabic|ASCII] [--length 100000] [--rounds 3] \
//     [--only 'input auto,input ltr plaintext']
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { startConsole } from '../tests/e2e/harness.mjs';
import { reloadPage } from '../tests/e2e/layout_probe.mjs';
import { dragAndCopy } from '../tests/e2e/drag_copy.mjs';

const { values: opts } = parseArgs({
  options: {
    script: { type: 'string', default: 'Hebrew' },
    length: { type: 'string', default: '100000' },
    rounds: { type: 'string', default: '3' },
    only: { type: 'string' },
  },
});
const units = { ASCII: 'abcdefgh12 ', Hebrew: 'שלום עולם 123 ', Arabic: 'مرحبا بالعالم 456 ' };
const value = units[opts.script].repeat(Math.ceil(Number(opts.length) / units[opts.script].length)).slice(0, Number(opts.length));
const plain = 'unicode-bidi: plaintext';
const area = 'resize: none';
// Name → markup of the form; data-bound holds only that many characters and the cut mark.
const forms = [
  ['input auto', '<input type="text" dir="auto">'],
  ['input rtl', '<input type="text" dir="rtl">'],
  ['input rtl plaintext', `<input type="text" dir="rtl" style="${plain}">`],
  ['input ltr plaintext', `<input type="text" dir="ltr" style="${plain}">`],
  ['input ltr plaintext left', `<input type="text" dir="ltr" style="${plain}; text-align: left">`],
  ['textarea auto', `<textarea rows="1" dir="auto" style="${area}"></textarea>`],
  ['textarea auto break-all', `<textarea rows="1" dir="auto" style="${area}; word-break: break-all"></textarea>`],
  ['textarea ltr plaintext', `<textarea rows="1" dir="ltr" style="${area}; ${plain}"></textarea>`],
  ['editable line auto', '<div contenteditable="plaintext-only" dir="auto" style="white-space: pre; overflow: hidden; padding: 10px 12px"></div>'],
  ['input auto 4096 shown', '<input type="text" dir="auto" data-bound="4096">'],
].filter(([name]) => opts.only === undefined || opts.only.split(',').includes(name));

const app = await startConsole();
try {
  mkdirSync(app.quorvelDir, { recursive: true });
  writeFileSync(path.join(app.quorvelDir, 'config.json'), JSON.stringify({
    mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
    exclusion_list: [], ui_language: 'English',
  }));
  writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries: [{ from: 'a', to: 'x' }], excluded: [] }));
  await app.driver.manage().setTimeouts({ script: 60000 });
  await reloadPage(app.driver);
  await app.driver.executeScript('document.querySelector(\'[data-tab-target="dictionary"]\').click();');
  const times = new Map(forms.map(([name]) => [name, []]));
  for (let round = 0; round < Number(opts.rounds); round += 1) {
    for (const [name, markup] of forms) {
      await app.driver.executeScript(`
        const row = document.querySelector('.dictionary-row');
        row.querySelector('.form')?.remove();
        row.querySelector('[data-field="from"]').style.display = 'none';
        row.insertAdjacentHTML('afterbegin', arguments[0]);
        const form = row.firstElementChild;
        form.classList.add('form');
        const text = form.dataset.bound ? arguments[1].slice(0, Number(form.dataset.bound)) + '…' : arguments[1];
        if (form.isContentEditable) form.textContent = text; else form.value = text;
        document.activeElement?.blur();
        return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));`, markup, value);
      const { dragMs } = await dragAndCopy(app.driver, '.dictionary-row .form', '.dictionary-row .form', 60000, { inset: 2, ownDirection: true });
      times.get(name).push(dragMs);
    }
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`${opts.length} characters of ${opts.script}, ${opts.rounds} rounds: drag median (runs)`);
  for (const [name, list] of times) console.log(`${name.padEnd(26)} ${String(median(list)).padStart(5)} ms  (${list.join(', ')})`);
} finally {
  await app.stop();
}

// What a screen reader learns from the long lists, in an English and a Hebrew page: each written row
// of a list of 10,000 tells its place among all the rows the list shows and the list its size,
// however little of it is written; each Remove button keeps its visible text and is described by its
// row's value; the shown section's navigation button is the current one.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { test, startConsole } from './harness.mjs';
import { reloadPage, tabNames } from './layout_probe.mjs';
import { en } from '../../web/src/texts/en.js';
import { he } from '../../web/src/texts/he.js';

const COUNT = 10000;
const range = (n) => Array.from({ length: n }, (_, i) => i);
const pad = (i) => String(i).padStart(5, '0');

// Each list: where it is, its row attribute, the draft position of kept position `k` (terms and
// wordforms show newest first), its filter field and the value of draft item `i`.
const lists = [
  { list: 'dictionary-list', tab: 'dictionary', attribute: 'data-entry-index', box: '#dictionary-list',
    draft: (k) => k, search: 'dictionary-search', value: (i) => `from${pad(i)} to${pad(i)}` },
  { list: 'excluded-list', tab: 'dictionary', attribute: 'data-term-index', box: '.table-wrap:has(#excluded-list)',
    draft: (k) => COUNT - 1 - k, search: 'excluded-search', value: (i) => `term${pad(i)}` },
  { list: 'excluded-process-list', tab: 'settings', attribute: 'data-process-index', details: 'excluded-process-details',
    box: '.table-wrap:has(#excluded-process-list)', draft: (k) => k, search: 'excluded-process-search',
    value: (i) => `proc${pad(i)}.exe` },
  { list: 'accepted-word-list', tab: 'settings', attribute: 'data-word-index', details: 'accepted-word-details',
    box: '.table-wrap:has(#accepted-word-list)', draft: (k) => COUNT - 1 - k, search: 'accepted-word-search',
    value: (i) => `form${pad(i)}` },
];

// Every written row of the list (spacers left out, as they are hidden from assistive technology):
// its draft position, the place it tells (row index, or position in the set), the size it tells,
// its Remove button's text and the texts of what describes the button.
const rowsScript = `
  const [id, attribute] = arguments;
  const list = document.getElementById(id);
  const table = list.closest('table');
  const described = (button) => (button.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean)
    .map((ref) => { const e = document.getElementById(ref); return e === null ? null : e.value ?? e.textContent; });
  return {
    rowCount: table?.getAttribute('aria-rowcount') ?? null,
    headIndex: table?.tHead.rows[0].getAttribute('aria-rowindex') ?? null,
    role: list.getAttribute('role'),
    spacersHidden: [...list.children].filter((e) => e.classList.contains('list-spacer'))
      .every((e) => e.getAttribute('aria-hidden') === 'true'),
    rows: [...list.children].filter((e) => e.hasAttribute(attribute)).map((row) => {
      const button = row.querySelector('button');
      return {
        draft: Number(row.getAttribute(attribute)),
        place: Number(row.getAttribute(table ? 'aria-rowindex' : 'aria-posinset')),
        size: table ? null : Number(row.getAttribute('aria-setsize')),
        role: row.getAttribute('role'),
        button: button.textContent, described: described(button),
      };
    }),
  };`;

async function showList(driver, t, scrollRatio) {
  await driver.executeAsyncScript(`
    const [tab, details, box, ratio, done] = arguments;
    document.querySelector('[data-tab-target="' + tab + '"]').click();
    if (details) document.getElementById(details).open = true;
    const scroller = document.querySelector(box);
    requestAnimationFrame(() => {
      scroller.scrollTop = ratio * scroller.scrollHeight;
      requestAnimationFrame(() => requestAnimationFrame(() => done()));
    });`, t.tab, t.details ?? null, t.box, scrollRatio);
}

async function setFilter(driver, id, value) {
  await driver.executeScript(`const field = document.getElementById(arguments[0]); field.value = arguments[1];
    field.dispatchEvent(new Event('input'));`, id, value);
}

describe('long lists for a screen reader', () => {
  let app;
  let configFile;
  const configText = (language) => JSON.stringify({
    mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
    ui_language: language,
    exclusion_list: range(COUNT).map((i) => lists[2].value(i)),
    spellcheck_accepted_words: range(COUNT).map((i) => lists[3].value(i)),
  });
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    configFile = path.join(app.quorvelDir, 'config.json');
    writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({
      entries: range(COUNT).map((i) => ({ from: `from${pad(i)}`, to: `to${pad(i)}` })),
      excluded: range(COUNT).map((i) => lists[1].value(i)),
    }));
  });
  after(async () => { await app?.stop(); });

  for (const [language, texts] of [['English', en], ['Hebrew', he]]) {
    test(`${language}: every written row tells its place and the list its size, at the top, in the middle and filtered`, async () => {
      const { driver } = app;
      writeFileSync(configFile, configText(language));
      await reloadPage(driver);
      for (const t of lists) {
        // "99" keeps a few hundred items of each list: few enough to be written whole.
        for (const [where, ratio, filter] of [['top', 0, ''], ['middle', 0.5, ''], ['filtered', 0.5, '99']]) {
          await setFilter(driver, t.search, filter);
          await showList(driver, t, ratio);
          const found = await driver.executeScript(rowsScript, t.list, t.attribute);
          const at = `${language}, ${t.list}, ${where}`;
          // The kept items, in the order shown: the draft positions whose value holds the filter.
          const kept = range(COUNT).map(t.draft).filter((i) => filter === '' || t.value(i).toLowerCase().includes(filter));
          const shown = kept.length;
          const written = filter === '' ? found.rows.length > 5 && found.rows.length < 200 : found.rows.length === shown;
          assert.ok(written, `${at}: ${found.rows.length} rows written of ${shown}`);
          assert.ok(found.spacersHidden, `${at}: spacers hidden`);
          if (found.rowCount !== null) {
            assert.deepEqual([found.rowCount, found.headIndex], [String(shown + 1), '1'], at);
          } else {
            assert.equal(found.role, 'list', at);
          }
          const placeOf = new Map(kept.map((draft, k) => [draft, k]));
          for (const row of found.rows) {
            const k = placeOf.get(row.draft);
            const expected = found.rowCount !== null
              ? { place: k + 2, size: null, role: null }
              : { place: k + 1, size: shown, role: 'listitem' };
            assert.deepEqual({ place: row.place, size: row.size, role: row.role }, expected, `${at}, row ${row.draft}`);
            assert.equal(row.button, texts.btnRemove, `${at}, row ${row.draft}`);
            assert.equal(row.described.join(' '), t.value(row.draft), `${at}, row ${row.draft}`);
          }
          // The web view's own accessible name of a Remove button stays its visible text.
          const button = await driver.findElement(By.css(`#${t.list} [${t.attribute}] button`));
          assert.equal(await button.getAccessibleName(), texts.btnRemove, at);
          if (where === 'middle') {
            const places = found.rows.map((r) => r.place);
            assert.ok(places.some((p) => p > shown / 3 && p < (2 * shown) / 3), `${at}: rows from the middle ${places}`);
          }
        }
        await setFilter(driver, t.search, '');
      }
    });
  }

  test('the shown section\'s navigation button is the current one, in both languages', async () => {
    const { driver } = app;
    for (const language of ['Hebrew', 'English']) {
      writeFileSync(configFile, configText(language));
      await reloadPage(driver);
      for (const tab of [...tabNames, 'overview']) {
        const current = await driver.executeScript(`
          document.querySelector('[data-tab-target="' + arguments[0] + '"]').click();
          return [...document.querySelectorAll('[data-tab-target]')].map((b) => b.getAttribute('aria-current'));`, tab);
        assert.deepEqual(current, tabNames.map((name) => (name === tab ? 'page' : null)), `${language}, ${tab}`);
      }
    }
  });
});

// Long editable lists in the console: past 500 kept rows only the rows near the view exist, in a
// scroll area of the full height; rows far down are reached by scrolling, edited and removed.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { test, startConsole } from './harness.mjs';

const ENTRIES = 2000;
const ITEMS = 1000;
const LONG = 'q'.repeat(100 * 1024);
const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);

// Rows written in a list, in page order: their row attribute's value, top and height in the page.
const rowsOf = (driver, listId, attribute) => driver.executeScript(`
  return [...document.getElementById(arguments[0]).querySelectorAll(':scope > [' + arguments[1] + ']')]
    .map((row) => { const r = row.getBoundingClientRect(); return [Number(row.getAttribute(arguments[1])), r.top, r.height]; });`,
listId, attribute);

// Scrolls the list's scroll box to `top` (null: its end; undefined: where it is) and lets two frames
// pass, so the rows follow. Returns the scroll offset.
const scrollTo = (driver, boxCss, top) => driver.executeAsyncScript(`
  const [css, top, done] = arguments;
  const box = document.querySelector(css);
  if (top !== undefined) box.scrollTop = top === null ? box.scrollHeight : top;
  requestAnimationFrame(() => requestAnimationFrame(() => done(box.scrollTop)));`, boxCss, top);

// Whether the row is written and lies inside its scroll box.
const inView = (driver, boxCss, rowCss) => driver.executeScript(`
  const row = document.querySelector(arguments[1]);
  if (row === null) return false;
  const [r, box] = [row.getBoundingClientRect(), document.querySelector(arguments[0]).getBoundingClientRect()];
  return r.height > 0 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;`, boxCss, rowCss);

const text = (driver, id) => driver.executeScript('return document.getElementById(arguments[0]).textContent;', id);
const fieldValue = (driver, index) => driver.executeScript(
  `return document.querySelector('.dictionary-row[data-entry-index="${index}"] [data-field="from"]')?.value ?? null;`);

async function typeFilter(driver, id, value) {
  await driver.executeScript(`const field = document.getElementById(arguments[0]); field.value = arguments[1];
    field.dispatchEvent(new Event('input'));`, id, value);
}

// Pitch of the written rows: every row the same height, each the same distance after the one before.
function pitchOf(rows) {
  const pitches = rows.slice(1).map(([, top], i) => top - rows[i][1]);
  assert.ok(pitches.every((p) => Math.abs(p - pitches[0]) < 0.5), `uneven rows: ${pitches}`);
  assert.ok(rows.every(([, , h]) => Math.abs(h - rows[0][2]) < 0.5), 'rows of different heights');
  return pitches[0];
}

describe('long lists', () => {
  let app;
  let dictFile;
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    dictFile = path.join(app.quorvelDir, 'dictionary_custom.json');
    const entries = range(0, ENTRIES).map((i) => ({ from: `word${i}`, to: `slovo${i}` }));
    const terms = range(0, ITEMS).map((i) => (i === 3 ? LONG : `term${i}`));
    writeFileSync(dictFile, JSON.stringify({ entries, excluded: terms }));
    writeFileSync(path.join(app.quorvelDir, 'config.json'), JSON.stringify({
      mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
      exclusion_list: range(0, ITEMS).map((i) => `proc${String(i).padStart(4, '0')}.exe`),
      spellcheck_accepted_words: range(0, ITEMS).map((i) => (i === 5 ? LONG : `form${i}`)),
    }));
    await app.driver.executeScript(`document.querySelector('[data-tab-target="dictionary"]').click();
      document.getElementById('reload-btn').click();`);
    await app.driver.wait(async () => (await text(app.driver, 'dictionary-meta')).startsWith(`${ENTRIES}/`), 20000);
  });
  after(async () => { await app?.stop(); });

  test('the entry list writes a window of rows, unchanged in markup, in a scroll area of the full height', async () => {
    const { driver } = app;
    await scrollTo(driver, '#dictionary-list', 0);
    assert.equal(await text(driver, 'dictionary-meta'), `${ENTRIES}/${ENTRIES} entries shown • ${ITEMS} excluded terms`);
    const rows = await rowsOf(driver, 'dictionary-list', 'data-entry-index');
    assert.ok(rows.length > 10 && rows.length < 100, `${rows.length} rows written`);
    assert.deepEqual(rows.map(([i]) => i), range(0, rows.length));
    assert.equal(await driver.executeScript(`return document.querySelector('.dictionary-row').outerHTML;`),
      '<div class="dictionary-row" data-entry-index="0"><input type="text" data-field="from" placeholder="from" value="word0">' +
      '<input type="text" data-field="to" placeholder="to" value="slovo0">' +
      '<button type="button" class="ghost" data-action="remove-entry">Remove</button></div>');
    const pitch = pitchOf(rows);
    const gap = pitch - rows[0][2];
    const height = await driver.executeScript(`return document.getElementById('dictionary-list').scrollHeight;`);
    assert.ok(Math.abs(height - (ENTRIES * pitch - gap)) <= 2, `scroll height ${height}, rows ${ENTRIES} x ${pitch}`);

    await scrollTo(driver, '#dictionary-list', null);
    assert.ok(await inView(driver, '#dictionary-list', `.dictionary-row[data-entry-index="${ENTRIES - 1}"]`));
    const bottom = await rowsOf(driver, 'dictionary-list', 'data-entry-index');
    assert.deepEqual(bottom.map(([i]) => i), range(ENTRIES - bottom.length, ENTRIES));
    pitchOf(bottom);
  });

  test('a row far down is edited; its focus and its edit survive scrolling away and back', async () => {
    const { driver } = app;
    const target = 1500;
    const row = `.dictionary-row[data-entry-index="${target}"]`;
    const pitch = pitchOf(await rowsOf(driver, 'dictionary-list', 'data-entry-index'));
    await scrollTo(driver, '#dictionary-list', target * pitch);
    assert.ok(await inView(driver, '#dictionary-list', row));
    await driver.actions().click(await driver.findElement(By.css(`${row} [data-field="from"]`))).sendKeys(Key.END, 'X').perform();
    assert.equal(await text(driver, 'dictionary-dirty-indicator'), 'Yes');

    await scrollTo(driver, '#dictionary-list', 0);
    assert.ok(await inView(driver, '#dictionary-list', '.dictionary-row[data-entry-index="0"]'));
    assert.equal(await driver.executeScript('return document.activeElement.closest(".dictionary-row")?.dataset.entryIndex;'),
      String(target), 'the focused row stays written');
    await driver.actions().sendKeys('Y').perform();
    assert.equal(await fieldValue(driver, target), `word${target}XY`);

    await driver.findElement(By.id('dictionary-search')).click();
    await scrollTo(driver, '#dictionary-list', null);
    assert.equal(await fieldValue(driver, target), null, 'a row without the focus is dropped far from the view');
    await scrollTo(driver, '#dictionary-list', target * pitch);
    assert.equal(await fieldValue(driver, target), `word${target}XY`);

    await driver.findElement(By.id('save-dictionary-btn')).click();
    await driver.wait(async () => (await text(driver, 'dictionary-dirty-indicator')) === 'No' &&
      JSON.parse(readFileSync(dictFile, 'utf8')).entries[target].from === `word${target}XY`, 10000);
  });

  test('scrolling filters nothing again: an edited row stays until the next rebuild, the count line is exact', async () => {
    const { driver } = app;
    await typeFilter(driver, 'dictionary-search', 'word1');
    const kept = 1 + 10 + 100 + 1000; // word1, word10-19, word100-199, word1000-1999
    assert.equal(await text(driver, 'dictionary-meta'), `${kept}/${ENTRIES} entries shown • ${ITEMS} excluded terms`);
    await scrollTo(driver, '#dictionary-list', null);
    const last = `.dictionary-row[data-entry-index="${ENTRIES - 1}"]`;
    assert.ok(await inView(driver, '#dictionary-list', last));
    const field = await driver.findElement(By.css(`${last} [data-field="from"]`));
    await field.clear();
    await field.sendKeys('zzz');
    assert.equal(await text(driver, 'dictionary-meta'), `${kept - 1}/${ENTRIES} entries shown • ${ITEMS} excluded terms`);
    await driver.findElement(By.id('dictionary-search')).click();
    await scrollTo(driver, '#dictionary-list', 0);
    await scrollTo(driver, '#dictionary-list', null);
    assert.ok(await inView(driver, '#dictionary-list', last), 'the row that no longer matches is still in the list');
    assert.equal(await fieldValue(driver, ENTRIES - 1), 'zzz');

    await typeFilter(driver, 'dictionary-search', 'word12');
    assert.deepEqual((await rowsOf(driver, 'dictionary-list', 'data-entry-index')).map(([i]) => i),
      [12, ...range(120, 130), ...range(1200, 1300)], 'up to 500 kept rows are written whole');
    await typeFilter(driver, 'dictionary-search', '');
    assert.equal(await text(driver, 'dictionary-meta'), `${ENTRIES}/${ENTRIES} entries shown • ${ITEMS} excluded terms`);
  });

  test('removing a row far down keeps the list where it was; a new entry brings it to the top', async () => {
    const { driver } = app;
    const top = await scrollTo(driver, '#dictionary-list', null);
    await driver.findElement(By.css(`.dictionary-row[data-entry-index="${ENTRIES - 2}"] [data-action="remove-entry"]`)).click();
    assert.equal(await text(driver, 'dictionary-meta'), `${ENTRIES - 1}/${ENTRIES - 1} entries shown • ${ITEMS} excluded terms`);
    const after = await scrollTo(driver, '#dictionary-list', undefined);
    assert.ok(Math.abs(after - top) < 60, `scrolled from ${top} to ${after}`);
    assert.equal(await fieldValue(driver, ENTRIES - 2), 'zzz', 'the next entry moved up into the removed one\'s place');

    await driver.findElement(By.id('add-entry-btn')).click();
    assert.deepEqual(await driver.executeScript(`const field = document.activeElement;
      return [field.dataset.field, field.closest('.dictionary-row')?.dataset.entryIndex, field.value];`), ['from', '0', '']);
    assert.ok(await inView(driver, '#dictionary-list', '.dictionary-row[data-entry-index="0"]'));
    assert.equal(await text(driver, 'dictionary-meta'), `${ENTRIES}/${ENTRIES} entries shown • ${ITEMS} excluded terms`);
  });

  // The three table lists: 1,000 items each, one of them 100 KB long; the terms and the wordforms are
  // shown newest first.
  const tables = [
    { tab: 'dictionary', details: null, list: 'excluded-list', attribute: 'data-term-index',
      meta: 'excluded-meta', count: (n) => `${n}/${n} excluded shown`, reversed: true, long: 3 },
    { tab: 'settings', details: 'excluded-process-details', list: 'excluded-process-list', attribute: 'data-process-index',
      meta: 'excluded-process-meta', count: (n) => `${n}/${n} processes shown`, reversed: false, long: null },
    { tab: 'settings', details: 'accepted-word-details', list: 'accepted-word-list', attribute: 'data-word-index',
      meta: 'accepted-word-meta', count: (n) => `${n}/${n} wordforms shown`, reversed: true, long: 5 },
  ];
  for (const t of tables) {
    test(`${t.list}: rows of one height, a long item clipped, the row far down removed`, async () => {
      const { driver } = app;
      await driver.findElement(By.css(`[data-tab-target="${t.tab}"]`)).click();
      if (t.details) await driver.executeScript(`document.getElementById('${t.details}').open = true;`);
      const box = `#${t.list}`;
      const wrap = `.table-wrap:has(${box})`;
      await scrollTo(driver, wrap, 0);
      const rows = await rowsOf(driver, t.list, t.attribute);
      assert.ok(rows.length > 5 && rows.length < 100, `${rows.length} rows written`);
      const first = t.reversed ? ITEMS - 1 : 0;
      assert.equal(rows[0][0], first);
      const pitch = pitchOf(rows);
      const height = await driver.executeScript(`return document.getElementById('${t.list}').getBoundingClientRect().height;`);
      assert.ok(Math.abs(height - ITEMS * pitch) <= 2, `list height ${height}, rows ${ITEMS} x ${pitch}`);
      assert.equal(await text(driver, t.meta), t.count(ITEMS));

      if (t.long !== null) {
        const position = t.reversed ? ITEMS - 1 - t.long : t.long;
        await scrollTo(driver, wrap, position * pitch);
        const cell = await driver.executeScript(`const row = document.querySelector('${box} [${t.attribute}="${t.long}"]');
          const wrap = row.closest('.table-wrap');
          return [row.getBoundingClientRect().height, row.querySelector('strong').textContent.length,
            wrap.scrollWidth <= wrap.clientWidth];`);
        assert.deepEqual(cell, [rows[0][2], LONG.length, true], 'the long item is clipped in its cell');
      }

      const bottom = await scrollTo(driver, wrap, null);
      const last = t.reversed ? 0 : ITEMS - 1;
      assert.ok(await inView(driver, wrap, `${box} [${t.attribute}="${last}"]`));
      const removed = t.reversed ? 1 : ITEMS - 2;
      const removedText = await driver.executeScript(
        `return document.querySelector('${box} [${t.attribute}="${removed}"] strong').textContent;`);
      await driver.findElement(By.css(`${box} [${t.attribute}="${removed}"] button`)).click();
      assert.equal(await text(driver, t.meta), t.count(ITEMS - 1));
      const after = await scrollTo(driver, wrap, undefined);
      assert.ok(Math.abs(after - bottom) <= pitch + 1, `scrolled from ${bottom} to ${after}`);
      const shown = await driver.executeScript(`return [...document.querySelectorAll('${box} strong')].map((s) => s.textContent);`);
      assert.ok(shown.length > 0 && !shown.includes(removedText), `${removedText} is still shown`);
    });
  }
});

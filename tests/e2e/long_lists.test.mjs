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
// pass, so the rows follow. Returns the scroll offset. (WebDriver sends undefined as null.)
const scrollTo = (driver, boxCss, top) => driver.executeAsyncScript(`
  const [css, top, stay, done] = arguments;
  const box = document.querySelector(css);
  if (!stay) box.scrollTop = top === null ? box.scrollHeight : top;
  requestAnimationFrame(() => requestAnimationFrame(() => done(box.scrollTop)));`, boxCss, top ?? null, top === undefined);

// Whether the row is written and lies inside its scroll box.
const inView = (driver, boxCss, rowCss) => driver.executeScript(`
  const row = document.querySelector(arguments[1]);
  if (row === null) return false;
  const [r, box] = [row.getBoundingClientRect(), document.querySelector(arguments[0]).getBoundingClientRect()];
  return r.height > 0 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;`, boxCss, rowCss);

// Whether the row is written and shows at least in part inside its scroll box (a focused text field is
// scrolled only as far as its caret).
const onScreen = (driver, boxCss, rowCss) => driver.executeScript(`
  const row = document.querySelector(arguments[1]);
  if (row === null) return false;
  const [r, box] = [row.getBoundingClientRect(), document.querySelector(arguments[0]).getBoundingClientRect()];
  return r.height > 0 && r.bottom > box.top && r.top < box.bottom;`, boxCss, rowCss);

const text = (driver, id) => driver.executeScript('return document.getElementById(arguments[0]).textContent;', id);
const fieldValue = (driver, index) => driver.executeScript(
  `return document.querySelector('.dictionary-row[data-entry-index="${index}"] [data-field="from"]')?.value ?? null;`);

async function typeFilter(driver, id, value) {
  await driver.executeScript(`const field = document.getElementById(arguments[0]); field.value = arguments[1];
    field.dispatchEvent(new Event('input'));`, id, value);
}

// Where the focus is: the id of the list holding its row, the row's position attribute and the
// field or action of the focused control; a focus outside every row gives the element's id alone.
const focusOf = (driver) => driver.executeScript(`
  const node = document.activeElement;
  const row = node?.closest('[data-entry-index], [data-term-index], [data-process-index], [data-word-index]');
  if (!row) return [node?.id ?? null, null, null];
  const attribute = [...row.attributes].find((a) => /^data-(entry|term|process|word)-index$/.test(a.name));
  return [row.parentElement.id, Number(attribute.value), node.dataset.field ?? node.dataset.action];`);

const tab = (driver, back = false) => (back
  ? driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform()
  : driver.actions().sendKeys(Key.TAB).perform());

const focusRow = (driver, list, attribute, position, control) => driver.executeScript(
  `document.querySelector('#${list} [${attribute}="${position}"] ${control}').focus();`);

// Pitch of the written rows: every row the same height, each the same distance after the one before
// it in the list (rows written far from the others, the list's ends, stand apart).
function pitchOf(rows) {
  const pitches = rows.slice(1).map(([n, top], i) => [Math.abs(n - rows[i][0]), top - rows[i][1]])
    .filter(([apart]) => apart === 1).map(([, pitch]) => pitch);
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
    // The rows in view, and the last row (the one Shift+Tab enters the list at) in its place at the end.
    const written = await rowsOf(driver, 'dictionary-list', 'data-entry-index');
    const rows = written.slice(0, -1);
    assert.ok(rows.length > 10 && rows.length < 100, `${rows.length} rows written`);
    assert.deepEqual(written.map(([i]) => i), [...range(0, rows.length), ENTRIES - 1]);
    assert.equal(await driver.executeScript(`return document.querySelector('.dictionary-row').outerHTML;`),
      `<div class="dictionary-row" data-entry-index="0" role="listitem" aria-posinset="1" aria-setsize="${ENTRIES}">` +
      '<input type="text" id="entry-0-from" dir="auto" data-field="from" placeholder="from" value="word0">' +
      '<input type="text" id="entry-0-to" dir="auto" data-field="to" placeholder="to" value="slovo0">' +
      '<button type="button" class="ghost" data-action="remove-entry" aria-describedby="entry-0-from entry-0-to">Remove</button></div>');
    const pitch = pitchOf(rows);
    const gap = pitch - rows[0][2];
    const height = await driver.executeScript(`return document.getElementById('dictionary-list').scrollHeight;`);
    assert.ok(Math.abs(height - (ENTRIES * pitch - gap)) <= 2, `scroll height ${height}, rows ${ENTRIES} x ${pitch}`);
    const lastTop = written.at(-1)[1] - rows[0][1];
    assert.ok(Math.abs(lastTop - (ENTRIES - 1) * pitch) <= 2, `last row at ${lastTop}, rows ${ENTRIES} x ${pitch}`);

    await scrollTo(driver, '#dictionary-list', null);
    assert.ok(await inView(driver, '#dictionary-list', `.dictionary-row[data-entry-index="${ENTRIES - 1}"]`));
    const bottom = await rowsOf(driver, 'dictionary-list', 'data-entry-index');
    assert.deepEqual(bottom.map(([i]) => i), [0, ...range(ENTRIES - bottom.length + 1, ENTRIES)]);
    pitchOf(bottom.slice(1));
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

  // The lists as the keyboard walks them: each stop is [row position, field or action], in page order.
  // `before` and `after` are the controls next to the list in tab order (none after the terms table).
  const walks = [
    { tab: 'dictionary', list: 'dictionary-list', attribute: 'data-entry-index', box: '#dictionary-list', tabs: 150,
      first: 0, step: 1, controls: ['from', 'to', 'remove-entry'], total: () => ENTRIES,
      before: '#dictionary-search', after: '#excluded-search' },
    { tab: 'dictionary', list: 'excluded-list', attribute: 'data-term-index', box: '.table-wrap:has(#excluded-list)',
      tabs: 60, first: ITEMS - 1, step: -1, controls: ['remove-excluded'], total: () => ITEMS,
      before: '#add-excluded-btn', after: null },
    { tab: 'settings', details: 'excluded-process-details', list: 'excluded-process-list', attribute: 'data-process-index',
      box: '.table-wrap:has(#excluded-process-list)', tabs: 60, first: 0, step: 1, controls: ['remove-excluded-process'],
      total: () => ITEMS, before: '#add-excluded-process-btn', after: '#running-process-details > summary' },
  ];
  const controlCss = (control) => (['from', 'to'].includes(control) ? `[data-field="${control}"]` : `[data-action="${control}"]`);
  for (const w of walks) {
    test(`${w.list}: Tab and Shift+Tab walk the rows in order and leave the list only past its ends`, async () => {
      const { driver } = app;
      await driver.findElement(By.css(`[data-tab-target="${w.tab}"]`)).click();
      if (w.details) await driver.executeScript(`document.getElementById('${w.details}').open = true;`);
      await scrollTo(driver, w.box, 0);
      const stop = (k) => [w.first + w.step * Math.floor(k / w.controls.length), w.controls[k % w.controls.length]];
      const expected = (k) => [w.list, ...stop(k)];
      await focusRow(driver, w.list, w.attribute, w.first, controlCss(w.controls[0]));
      for (let k = 1; k <= w.tabs; k += 1) {
        await tab(driver);
        assert.deepEqual(await focusOf(driver), expected(k), `Tab ${k}`);
      }
      for (let k = w.tabs - 1; k >= 0; k -= 1) {
        await tab(driver, true);
        assert.deepEqual(await focusOf(driver), expected(k), `Shift+Tab back to stop ${k}`);
      }

      // Scrolled far from the focused row, Tab goes on from that row, not from the rows in view.
      const near = 10;
      await focusRow(driver, w.list, w.attribute, stop(near * w.controls.length)[0], controlCss(w.controls.at(-1)));
      await scrollTo(driver, w.box, null);
      await tab(driver);
      assert.deepEqual(await focusOf(driver), expected((near + 1) * w.controls.length));
      await scrollTo(driver, w.box, undefined);
      assert.ok(await onScreen(driver, w.box, `#${w.list} [${w.attribute}="${stop((near + 1) * w.controls.length)[0]}"]`),
        'the newly focused row is scrolled into view');
      const far = w.total() - 5;
      await scrollTo(driver, w.box, null);
      await focusRow(driver, w.list, w.attribute, stop(far * w.controls.length)[0], controlCss(w.controls[0]));
      await scrollTo(driver, w.box, 0);
      await tab(driver, true);
      assert.deepEqual(await focusOf(driver), expected(far * w.controls.length - 1));

      // Past the last row the focus leaves the list; past the first, Shift+Tab leaves it too.
      const last = w.total() - 1;
      await scrollTo(driver, w.box, null);
      await focusRow(driver, w.list, w.attribute, stop(last * w.controls.length)[0], controlCss(w.controls.at(-1)));
      await tab(driver);
      assert.notEqual((await focusOf(driver))[0], w.list, 'Tab from the last row leaves the list');
      await scrollTo(driver, w.box, 0);
      await focusRow(driver, w.list, w.attribute, w.first, controlCss(w.controls[0]));
      await tab(driver, true);
      assert.notEqual((await focusOf(driver))[0], w.list, 'Shift+Tab from the first row leaves the list');

      // Entered from the control before it, the list's first row takes the focus, and from the control
      // after it the last row's last control, however far the list is scrolled.
      const entries = [[w.before, false, 0], [w.after, true, w.total() * w.controls.length - 1]];
      for (const [control, back, k] of entries.filter(([control]) => control !== null)) {
        await driver.executeScript('document.querySelector(arguments[0]).focus();', control);
        await scrollTo(driver, w.box, await driver.executeScript(
          'const box = document.querySelector(arguments[0]); return (box.scrollHeight - box.clientHeight) / 2;', w.box));
        await tab(driver, back);
        assert.deepEqual(await focusOf(driver), expected(k), `${back ? 'Shift+Tab' : 'Tab'} from ${control}`);
        await scrollTo(driver, w.box, undefined);
        assert.ok(await onScreen(driver, w.box, `#${w.list} [${w.attribute}="${stop(k)[0]}"]`), `${control}: the row is scrolled into view`);
      }
    });
  }

  test('a filter typed while a long list is scrolled down shows its first match', async () => {
    const { driver } = app;
    const cases = [
      { list: 'dictionary-list', box: '#dictionary-list', search: 'dictionary-search', filter: 'word1',
        first: '#dictionary-list > [data-entry-index]' },
      { list: 'excluded-list', box: '.table-wrap:has(#excluded-list)', search: 'excluded-search', filter: 'term9',
        first: '#excluded-list > [data-term-index]' },
    ];
    await driver.findElement(By.css('[data-tab-target="dictionary"]')).click();
    for (const c of cases) {
      await scrollTo(driver, c.box, null);
      await typeFilter(driver, c.search, c.filter);
      await scrollTo(driver, c.box, undefined);
      assert.ok(await inView(driver, c.box, c.first), `${c.list}: the first match is in view`);
      await typeFilter(driver, c.search, '');
    }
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
      const written = await rowsOf(driver, t.list, t.attribute);
      const rows = written.slice(0, -1); // the last row is written too, far below
      assert.ok(rows.length > 5 && rows.length < 100, `${rows.length} rows written`);
      const first = t.reversed ? ITEMS - 1 : 0;
      assert.deepEqual([rows[0][0], written.at(-1)[0]], [first, t.reversed ? 0 : ITEMS - 1]);
      const pitch = pitchOf(rows);
      const height = await driver.executeScript(`return document.getElementById('${t.list}').getBoundingClientRect().height;`);
      assert.ok(Math.abs(height - ITEMS * pitch) <= 2, `list height ${height}, rows ${ITEMS} x ${pitch}`);
      assert.equal(await text(driver, t.meta), t.count(ITEMS));

      if (t.long !== null) {
        const position = t.reversed ? ITEMS - 1 - t.long : t.long;
        await scrollTo(driver, wrap, position * pitch);
        const cell = await driver.executeScript(`const row = document.querySelector('${box} [${t.attribute}="${t.long}"]');
          const wrap = row.closest('.table-wrap');
          const strong = row.querySelector('strong');
          return [row.getBoundingClientRect().height, strong.textContent.length, strong.getAttribute('data-value')?.length,
            wrap.scrollWidth <= wrap.clientWidth];`);
        // The cell holds the item's start and its cut mark; the whole item stays for a copy.
        assert.deepEqual(cell, [rows[0][2], 4097, LONG.length, true], 'the long item is clipped in its cell');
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

// Started on the Settings tab: the entry list is rendered while hidden, before a row could be measured.
describe('long lists rendered while hidden', () => {
  let app;
  const pageTop = (driver) => driver.executeAsyncScript(`const done = arguments[0];
    requestAnimationFrame(() => requestAnimationFrame(() => done(document.scrollingElement.scrollTop)));`);
  before(async () => {
    app = await startConsole({ args: ['--tab=settings'] });
    mkdirSync(app.quorvelDir, { recursive: true });
    const entries = range(0, ENTRIES).map((i) => ({ from: `word${i}`, to: `slovo${i}` }));
    writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries, excluded: [] }));
    writeFileSync(path.join(app.quorvelDir, 'config.json'), JSON.stringify({
      mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
      exclusion_list: range(0, ITEMS).map((i) => `proc${i}.exe`), spellcheck_accepted_words: range(0, ITEMS).map((i) => `form${i}`),
    }));
    await app.driver.executeScript(`document.getElementById('reload-btn').click();`);
    await app.driver.wait(async () => (await text(app.driver, 'dictionary-meta')).startsWith(`${ENTRIES}/`) &&
      (await text(app.driver, 'accepted-word-meta')).startsWith(`${ITEMS}/`), 20000);
  });
  after(async () => { await app?.stop(); });

  test('a windowed table rewritten with the page scrolled to its end leaves the page where it was', async () => {
    const { driver } = app;
    await driver.executeScript(`for (const id of ['excluded-process-details', 'accepted-word-details']) document.getElementById(id).open = true;
      document.scrollingElement.scrollTop = document.scrollingElement.scrollHeight;`);
    const end = await pageTop(driver);
    assert.ok(end > 0, 'the page scrolls');
    const bootstrapped = () => driver.executeScript(
      `return document.querySelectorAll('#log .log-entry').length;`);
    const andBootstrap = async (script) => {
      const before = await bootstrapped();
      await driver.executeScript(script);
      await driver.wait(async () => (await bootstrapped()) >= before + 2 &&
        (await text(driver, 'log')).includes('Bootstrap loaded from tq-ui-api.'), 10000);
    };
    const actions = [
      ['remove', () => driver.executeScript(`document.querySelector('#accepted-word-list [data-word-index] button').click();`)],
      ['Save Settings', () => andBootstrap(`document.getElementById('save-config-btn').click();`)],
      ['Save Dictionary', () => andBootstrap(`document.getElementById('save-dictionary-btn').click();`)],
    ];
    for (const [name, action] of actions) {
      await action();
      assert.equal(await pageTop(driver), end, `${name}: the page offset`);
    }
  });

  test('the entry list scrolled to its end in the first frame after its tab opens shows the last entry', async () => {
    const { driver } = app;
    await driver.executeScript('document.scrollingElement.scrollTop = 0;');
    await driver.executeAsyncScript(`const done = arguments[0];
      const list = document.getElementById('dictionary-list');
      document.querySelector('[data-tab-target="dictionary"]').click();
      requestAnimationFrame(() => {
        list.scrollTop = list.scrollHeight;
        requestAnimationFrame(() => requestAnimationFrame(done));
      });`);
    assert.ok(await inView(driver, '#dictionary-list', `.dictionary-row[data-entry-index="${ENTRIES - 1}"]`),
      `rows shown: ${(await rowsOf(driver, 'dictionary-list', 'data-entry-index')).map(([i]) => i).slice(-3)}`);
  });
});

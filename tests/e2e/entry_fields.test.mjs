// A long right-to-left value in an entry's text field, in an English and a Hebrew page: the field
// holds only the value's start (what keeps a drag over it as quick as over ASCII) until a key in it
// puts the whole value in, typing at its end, start and middle lands in the value with the caret in
// view, a copy holds the whole value, leaving the field shows the start again, a save writes what
// was typed, and a paste over the whole shown field replaces the whole value. Saves a screenshot of
// the field being edited in each language.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole } from './harness.mjs';
import { reloadPage, saveScreenshot } from './layout_probe.mjs';
import { Key, pasteProbe } from './drag_copy.mjs';

const SHOWN = 4096; // characters a field holds at most before its cut mark, until it is edited
// Longer than a field shows, and short enough to edit quickly on a loaded machine.
const LONG = 'שלום עולם 123 '.repeat(800).slice(0, 10000);
const PHRASE = 'אחת שתיים שלוש';
const FIELD = '.dictionary-row[data-entry-index="0"] [data-field="from"]';

const fieldState = (driver) => driver.executeScript(`const f = document.querySelector(arguments[0]);
  return { value: f.value, partial: f.hasAttribute('data-partial'), rtl: f.matches(':dir(rtl)'), caret: f.selectionStart,
    scroll: f.scrollLeft, range: f.scrollWidth - f.clientWidth, focused: document.activeElement?.id ?? null };`, FIELD);
const ctrl = (driver, key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();

describe('a long value in an entry field', () => {
  let app;
  let dictionaryFile;
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    dictionaryFile = path.join(app.quorvelDir, 'dictionary_custom.json');
  });
  after(async () => { await app?.stop(); });

  for (const language of ['English', 'Hebrew']) {
    test(`${language}: shown as its start until edited, typed into whole at its end, start and middle, saved whole`, async () => {
      const { driver } = app;
      writeFileSync(path.join(app.quorvelDir, 'config.json'), JSON.stringify({
        mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
        exclusion_list: [], ui_language: language,
      }));
      writeFileSync(dictionaryFile, JSON.stringify({ entries: [{ from: LONG, to: 'x' }, { from: PHRASE, to: 'y' }], excluded: [] }));
      await reloadPage(driver);
      await driver.executeScript('document.querySelector(\'[data-tab-target="dictionary"]\').click();');

      const shown = await fieldState(driver);
      assert.deepEqual([shown.value, shown.partial, shown.rtl], [`${LONG.slice(0, SHOWN)}…`, true, true]);
      // A short Hebrew phrase is held whole and reads right to left, its words in their order.
      assert.deepEqual(await driver.executeScript(`const f = document.querySelector('[data-entry-index="1"] [data-field="from"]');
        return [f.value, f.hasAttribute('data-partial'), f.matches(':dir(rtl)')];`), [PHRASE, false, true]);

      const dirty = () => driver.executeScript('return document.getElementById("dictionary-dirty-indicator").textContent;');
      const clean = await dirty();
      // Selecting all of the shown field and copying it copies the whole value.
      await driver.executeScript('document.querySelector(arguments[0]).focus();', FIELD);
      await ctrl(driver, 'a');
      await ctrl(driver, 'c');
      assert.deepEqual([(await fieldState(driver)).partial, await dirty()], [true, clean], 'selecting and copying change nothing');
      await driver.executeScript(pasteProbe);
      await ctrl(driver, 'v');
      assert.equal(await driver.wait(() => driver.executeScript('return window.__pasted;'), 10000, 'the paste'), LONG);

      // Typing: at the end (the field's left edge, scrolled fully there), at the start (its right
      // edge, not scrolled) and in the middle; each edit lands in the whole value.
      await driver.executeScript('document.querySelector(arguments[0]).focus();', FIELD);
      const typeAt = async (place, text, expected) => {
        await place();
        await driver.actions().sendKeys(text).perform();
        await driver.wait(async () => (await fieldState(driver)).value === expected, 30000, `typing ${text}`);
        return fieldState(driver);
      };
      let expected = `${LONG}אבג`;
      const atEnd = await typeAt(() => driver.actions().sendKeys(Key.END).perform(), 'אבג', expected);
      assert.deepEqual([atEnd.partial, atEnd.caret], [false, expected.length]);
      assert.ok(atEnd.range > 0 && atEnd.scroll <= -atEnd.range + 1, `scrolled to the end: ${atEnd.scroll} of ${atEnd.range}`);
      await saveScreenshot(driver, `long-entry-editing-${language.toLowerCase()}.png`);
      expected = `דהו${expected}`;
      const atStart = await typeAt(() => driver.actions().sendKeys(Key.HOME).perform(), 'דהו', expected);
      assert.deepEqual([atStart.caret, atStart.scroll], [3, 0]);
      const middle = 5000;
      expected = `${expected.slice(0, middle)}זחט${expected.slice(middle)}`;
      const atMiddle = await typeAt(() => driver.executeScript(
        'document.querySelector(arguments[0]).setSelectionRange(arguments[1], arguments[1]);', FIELD, middle), 'זחט', expected);
      assert.ok(atMiddle.scroll < 0 && atMiddle.scroll > -atMiddle.range, `scrolled to the middle: ${atMiddle.scroll} of ${atMiddle.range}`);

      // Tab goes on to the entry's other field, and the one left shows its start again.
      await driver.actions().sendKeys(Key.TAB).perform();
      const left = await fieldState(driver);
      assert.deepEqual([left.value, left.partial, left.focused], [`${expected.slice(0, SHOWN)}…`, true, 'entry-0-to']);
      assert.notEqual(await dirty(), clean);

      await driver.executeScript('document.getElementById("save-dictionary-btn").click();');
      await driver.wait(() => JSON.parse(readFileSync(dictionaryFile, 'utf8')).entries[0].from !== LONG, 30000, 'the save');
      assert.deepEqual(JSON.parse(readFileSync(dictionaryFile, 'utf8')).entries,
        [{ from: expected.trim(), to: 'x' }, { from: PHRASE, to: 'y' }]);

      // Once saved it shows its start again; a paste over all of it (the copied value) replaces all of it.
      await driver.wait(async () => (await dirty()) === clean, 30000, 'the bootstrap after the save');
      assert.equal((await fieldState(driver)).value, `${expected.slice(0, SHOWN)}…`);
      await driver.executeScript('document.querySelector(arguments[0]).focus();', FIELD);
      await ctrl(driver, 'a');
      await ctrl(driver, 'v');
      await driver.wait(async () => (await fieldState(driver)).value === LONG, 30000, 'the paste over the field');
    });
  }
});

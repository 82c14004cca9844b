// Long hotkeys in the Settings view, in an English and a Hebrew page: a hotkey field holds at most
// the start of its value, as a value box does, while a copy inside it, "Save Settings", the recorder
// and "Reset Changes" deal in the whole value.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { test, startConsole } from './harness.mjs';
import { reloadPage, saveScreenshot } from './layout_probe.mjs';
import { pasteProbe } from './drag_copy.mjs';
import { text_tables, ui_language_code } from '../../web/src/i18n.js';

const SHOWN = 4096; // characters a value box holds at most, before its cut mark
const TITLE = 1000; // characters of a hover text at most, before its cut mark
const fill = (unit) => unit.repeat(Math.ceil(100000 / unit.length)).slice(0, 100000);
// Right-to-left words broken by numbers: many direction runs.
const long = { hotkey: fill('שלום עולם 123 '), wordforms_picker_hotkey: fill('مرحبا بالعالم 456 ') };
const SHORT = 'Ctrl+Shift+P';

// Each hotkey field's text, whole value kept and title, by name.
const fields = `return Object.fromEntries([...document.querySelectorAll('.hotkey-input')].map((f) =>
  [f.name, { value: f.value, whole: f.getAttribute('data-value'), title: f.getAttribute('title') }]));`;
const cutField = (value) => ({ value: `${value.slice(0, SHOWN)}…`, whole: value, title: `${value.slice(0, TITLE)}…` });
const wholeField = (value) => ({ value, whole: null, title: value });

const bootstraps = `return [...document.querySelectorAll('#log .log-entry')]
  .filter((e) => e.textContent.endsWith('] Bootstrap loaded from tq-ui-api.')).length;`;

describe('long hotkeys in the Settings view', () => {
  let app;
  let configFile;
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    configFile = path.join(app.quorvelDir, 'config.json');
  });
  after(async () => { await app?.stop(); });

  for (const language of ['English', 'Hebrew']) {
    test(`${language}: a 100,000-character hotkey shows its start, and copies, saves and resets whole`, async () => {
      const { driver } = app;
      const texts = text_tables[ui_language_code(language)];
      writeFileSync(configFile, JSON.stringify({
        mode: 'Auto', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64, exclusion_list: [],
        ui_language: language, ...long, pause_hotkey: SHORT,
      }));
      await reloadPage(driver);
      await driver.executeScript('document.querySelector(\'[data-tab-target="settings"]\').click();');
      const unsaved = () => driver.executeScript('return document.getElementById("config-dirty-indicator").textContent;');
      const shown = async () => {
        const all = await driver.executeScript(fields);
        return [all.hotkey, all.wordforms_picker_hotkey, all.pause_hotkey];
      };
      const loaded = [cutField(long.hotkey), cutField(long.wordforms_picker_hotkey), wholeField(SHORT)];
      assert.deepEqual(await shown(), loaded);
      assert.equal(await unsaved(), texts.no);
      await saveScreenshot(driver, `long-hotkey-settings-${language.toLowerCase()}.png`);

      // Copies inside a field, by keys and by a selection from within its start into its cut end.
      const copied = async (name, select) => {
        await driver.executeScript(`const f = document.querySelector('[name="${name}"]'); f.focus(); ${select}`);
        await driver.actions().keyDown(Key.CONTROL).sendKeys('c').keyUp(Key.CONTROL).perform();
        await driver.executeScript(pasteProbe);
        await driver.actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform();
        return driver.wait(() => driver.executeScript('return window.__pasted;'), 10000, 'the paste');
      };
      const selectAll = () => driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).perform();
      await driver.executeScript('document.querySelector(\'[name="hotkey"]\').focus();');
      await selectAll();
      assert.equal(await copied('hotkey', ''), long.hotkey, 'Select All in the field');
      assert.equal(await copied('wordforms_picker_hotkey', 'f.setSelectionRange(10, f.value.length);'),
        long.wordforms_picker_hotkey.slice(10));

      // Save sends the values whole, and the page shows what the file then holds.
      const before = await driver.executeScript(bootstraps);
      await driver.executeScript('document.getElementById("save-config-btn").click();');
      await driver.wait(async () => (await driver.executeScript(bootstraps)) > before, 30000, 'the bootstrap after the save');
      const saved = JSON.parse(readFileSync(configFile, 'utf8'));
      assert.deepEqual([saved.hotkey, saved.wordforms_picker_hotkey, saved.pause_hotkey],
        [long.hotkey, long.wordforms_picker_hotkey, SHORT]);
      assert.deepEqual(await shown(), loaded);
      assert.equal(await unsaved(), texts.no);

      // The recorder writes its text into the field and the draft; Reset brings the long value back.
      await driver.executeScript('document.querySelector(\'.hotkey-capture-btn[data-target="hotkey"]\').click();');
      await driver.actions().sendKeys(Key.F8).perform();
      assert.deepEqual((await shown())[0], wholeField('F8'));
      assert.equal(await unsaved(), texts.yes);
      await driver.executeScript('document.getElementById("reset-config-btn").click();');
      assert.deepEqual(await shown(), loaded);
      assert.equal(await unsaved(), texts.no);
    });
  }
});

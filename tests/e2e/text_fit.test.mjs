// Every text of every tab stays inside its box, in each interface language, at the widths of the
// three layouts and on both sides of the narrowest breakpoint.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole } from './harness.mjs';
import { openFrame, showTab, overflowingBoxes, tabNames, languageNames } from './layout_probe.mjs';

const widths = [1440, 1100, 820, 800];

function writeFiles(dir, language) {
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, 'config.json'), JSON.stringify({
    mode: 'Manual', hotkey: 'Ctrl+Shift+Space', confidence_threshold: 0.125, hebrew_layout: 'Si1452Classic',
    buffer_size: 96, ui_language: language, exclusion_list: ['code.exe', 'keepass.exe'],
    spellcheck_accepted_words: ['Straße', 'привет'],
  }));
  writeFileSync(path.join(dir, 'dictionary_custom.json'), JSON.stringify({
    entries: [{ from: 'ghbdtn', to: 'привет' }, { from: 'akuo', to: 'שלום' }], excluded: ['rfr'],
  }));
  writeFileSync(path.join(dir, 'runtime_status.json'), JSON.stringify({
    is_running: true, is_paused: false, mode: 'Auto', backend: 'hook-engine', process_id: 4242,
    updated_at_unix_ms: 1700000000123,
  }));
}

describe('texts fit their boxes', () => {
  let app;
  before(async () => { app = await startConsole(); });
  after(async () => { await app?.stop(); });

  for (const language of languageNames) {
    test(`${language}: no text runs past its box at ${widths.join(', ')} px`, async () => {
      const { driver } = app;
      writeFiles(app.quorvelDir, language);
      const found = [];
      for (const width of widths) {
        await openFrame(driver, width);
        for (const tab of tabNames) {
          await showTab(driver, tab);
          // Paths of the machine's own processes may be cut; nothing else is, with values this short.
          for (const box of await overflowingBoxes(driver, '.path-cell > span')) found.push(`${width} px, ${tab}: ${box}`);
        }
      }
      await driver.switchTo().defaultContent();
      assert.deepEqual(found, []);
    });
  }
});

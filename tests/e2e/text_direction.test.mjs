// Reading direction in an English and a Hebrew page: a value from a file or the system shows its
// start and reads in its own direction (left to right for a path or a Latin name, right to left for
// a Hebrew word), whatever the page's; the texts that stay English read as English sentences.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole } from './harness.mjs';
import { reloadPage, showTab, saveScreenshot } from './layout_probe.mjs';

const LATIN = `START-${'x'.repeat(400)}-END`;
const HEBREW = `${'שלוםעולם'.repeat(60)}סוף`;

// For each box: its text, its reading direction, and the left and right edges of its box, of its
// first character and of its second, as drawn. Boxes not drawn are left out.
const drawnStarts = `
  const edges = (r) => [Math.round(r.left), Math.round(r.right)];
  const at = (node, i) => { const range = document.createRange(); range.setStart(node, i); range.setEnd(node, i + 1);
    return edges(range.getBoundingClientRect()); };
  return [...document.querySelectorAll(arguments[0])]
    .filter((e) => e.getClientRects().length > 0 && e.textContent !== 'Path unavailable').map((e) => {
    const node = e.firstChild;
    return { text: e.textContent.slice(0, 12), direction: getComputedStyle(e).direction, box: edges(e.getBoundingClientRect()),
      first: at(node, 0), second: at(node, 1) };
  });`;

// The texts that stay English in every language, as this page shows them.
const englishTexts = new Set([
  'No processes match the current filter.', 'No running processes match the current filter.',
  'No wordforms match the current filter.', 'Selected processes', 'Add from running processes', 'Accepted wordforms',
  'Process', 'Running Process', 'Path', 'Wordform', 'Action', 'Accepted Spellcheck Wordforms',
  'These are words Quorvel should treat as already correct. They do not create dictionary replacement pairs.',
  'Auto-capitalize after sentence end (. ! ?)', 'Fix accidental Caps Lock (HEllo → Hello)',
  'Quorvel', 'Pro Console', 'Sections', 'Runtime', 'Health', 'Live Runtime', 'Paths', 'Settings', 'Diagnostics', 'Activity',
]);
const englishOnly = (text) => englishTexts.has(text) || /^\d+ (selected|loaded|words)$|^\d+\/\d+ [a-z ]+ shown$|^\[.*\] /.test(text);

// For each drawn element holding one text of its own: its text, the language and direction it is
// marked with, and the left edges of its first and last character, as drawn (on one line when it fits).
const drawnEnglish = `
  const left = (node, i) => { const range = document.createRange(); range.setStart(node, i); range.setEnd(node, i + 1);
    return Math.round(range.getBoundingClientRect().left); };
  return [...document.querySelectorAll(arguments[0])].filter((e) => e.getClientRects().length > 0 &&
    e.childNodes.length === 1 && e.firstChild.nodeType === Node.TEXT_NODE).map((e) => {
    const node = e.firstChild;
    return { text: e.textContent, lang: e.closest('[lang]').lang, direction: getComputedStyle(e).direction,
      first: left(node, 0), last: left(node, node.data.length - 1) };
  });`;

describe('reading direction of values and of the texts kept in English', () => {
  let app;
  let configFile;
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    configFile = path.join(app.quorvelDir, 'config.json');
    writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries: [], excluded: [LATIN, HEBREW] }));
  });
  after(async () => { await app?.stop(); });

  const load = async (language) => {
    writeFileSync(configFile, JSON.stringify({
      mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
      ui_language: language, exclusion_list: [`${LATIN}.exe`], spellcheck_accepted_words: [LATIN, HEBREW],
    }));
    await app.driver.executeScript(`for (const id of ['excluded-process-search', 'running-process-search', 'accepted-word-search']) {
      const field = document.getElementById(id); field.value = ''; field.dispatchEvent(new Event('input')); }`);
    await reloadPage(app.driver);
  };

  for (const language of ['English', 'Hebrew']) {
    test(`${language}: a long value in a table cell and a running program's path show their start in their own direction`, async () => {
      const { driver } = app;
      await load(language);
      const found = [];
      for (const [tab, css] of [
        ['settings', '#excluded-process-list strong, #accepted-word-list strong, #running-process-list .path-cell > span'],
        ['dictionary', '#excluded-list strong'],
      ]) {
        await showTab(driver, tab);
        found.push(...await driver.executeScript(drawnStarts, css));
        await driver.executeScript(`document.querySelector(arguments[0]).scrollIntoView({ block: 'start' });`,
          tab === 'settings' ? '#excluded-process-details' : '#excluded-list');
        await saveScreenshot(driver, `text-direction-values-${tab}-${language.toLowerCase()}.png`);
      }
      const paths = found.filter((b) => b.text.startsWith('/'));
      assert.ok(paths.length > 0, 'the picker shows running programs with paths');
      assert.equal(found.length - paths.length, 5, JSON.stringify(found.map((b) => b.text)));
      for (const b of found) {
        const rtl = b.text.startsWith('ש');
        const what = `${language}, "${b.text}…" ${JSON.stringify(b)}`;
        assert.equal(b.direction, rtl ? 'rtl' : 'ltr', what);
        // The first character is drawn at the box's start edge, inside the box, and the second
        // after it in the value's own direction.
        const [left, right] = b.box;
        if (rtl) {
          assert.ok(Math.abs(b.first[1] - right) <= 2 && b.second[1] <= b.first[0] + 1, what);
        } else {
          assert.ok(Math.abs(b.first[0] - left) <= 2 && b.second[0] >= b.first[1] - 1, what);
        }
      }
    });

    test(`${language}: the texts kept in English read as English sentences`, async () => {
      const { driver } = app;
      await load(language);
      // Filters that match nothing give the lists' empty texts.
      await driver.executeScript(`for (const id of ['excluded-process-search', 'running-process-search', 'accepted-word-search']) {
        const field = document.getElementById(id); field.value = 'zzz'; field.dispatchEvent(new Event('input')); }`);
      await showTab(driver, 'settings');
      const settings = await driver.executeScript(drawnEnglish, '#config-form *, #settings-panel .eyebrow');
      await driver.executeScript(`document.getElementById('excluded-process-details').scrollIntoView({ block: 'start' });`);
      await saveScreenshot(driver, `text-direction-english-texts-settings-${language.toLowerCase()}.png`);
      await showTab(driver, 'diagnostics');
      const diagnostics = await driver.executeScript(drawnEnglish, '#log .log-entry, #tab-diagnostics .eyebrow');
      await showTab(driver, 'overview');
      const overview = await driver.executeScript(drawnEnglish, '#tab-overview .eyebrow, .brand .eyebrow, .brand h1, .nav-label');
      const texts = [...settings, ...diagnostics, ...overview].filter((t) => englishOnly(t.text));
      for (const expected of ['No processes match the current filter.', 'No running processes match the current filter.',
        'No wordforms match the current filter.', '1 selected', '2 words', '0/1 processes shown', '0/2 wordforms shown',
        'Auto-capitalize after sentence end (. ! ?)', 'Fix accidental Caps Lock (HEllo → Hello)', 'Accepted Spellcheck Wordforms',
        'Live Runtime', 'Activity']) {
        assert.ok(texts.some((t) => t.text === expected), `${language}: "${expected}" shown`);
      }
      assert.ok(texts.some((t) => t.text.endsWith('] Bootstrap loaded from tq-ui-api.')), `${language}: a log line shown`);
      for (const t of texts) {
        const what = `${language}: ${JSON.stringify(t)}`;
        assert.deepEqual([t.lang, t.direction], ['en', 'ltr'], what);
        // Its last character (the full stop, the closing bracket, the word after a number) is drawn
        // after its first, to the right.
        if (t.text.length > 1) assert.ok(t.last > t.first, what);
      }
    });
  }
});

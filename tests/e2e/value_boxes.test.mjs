// Long values in the page's value boxes, in an English and a Hebrew page: a mouse drag across one
// ends about as soon as across plain ASCII of the same length whatever the script, the page keeps
// polling, and Ctrl+C copies the line with the value whole; every value box shows its value (or the
// start of a long one) on hover, and a poll rewrites only the hover texts that changed.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test, startConsole } from './harness.mjs';
import { reloadPage, saveScreenshot } from './layout_probe.mjs';
import { Key } from 'selenium-webdriver';
import { dragAndCopy, pasteProbe } from './drag_copy.mjs';

const LENGTH = 100000;
const SHOWN = 4096; // characters a value box holds at most, before its cut mark
const TITLE = 1000; // characters of a hover text at most, before its cut mark
const fill = (unit) => unit.repeat(Math.ceil(LENGTH / unit.length)).slice(0, LENGTH);
// Right-to-left words broken by numbers make a text of many direction runs.
const scripts = [['ASCII', fill('abcdefgh12 ')], ['Hebrew', fill('שלום עולם 123 ')], ['Arabic', fill('مرحبا بالعالم 456 ')]];

function statusText(backend, updated) {
  return JSON.stringify({ is_running: true, is_paused: false, mode: 'Auto', backend, process_id: 4242, updated_at_unix_ms: updated });
}

function configText(language, extra = {}) {
  return JSON.stringify({
    mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
    exclusion_list: [], ui_language: language, ...extra,
  });
}

// The page's value boxes that hold the most characters, as [selector, length].
const largestBoxes = `
  return [...document.querySelectorAll('bdi, dd, td strong, .path-cell > span')]
    .map((e) => [e.tagName + (e.id ? '#' + e.id : ''), e.textContent.length]).sort((a, b) => b[1] - a[1]).slice(0, 3);`;

describe('long values: drags, copies and hover texts', () => {
  let app;
  let statusFile;
  let configFile;
  let stamp = 1700000000000;
  const showStatus = async (backend) => {
    stamp += 1000;
    writeFileSync(`${statusFile}.new`, statusText(backend, stamp));
    renameSync(`${statusFile}.new`, statusFile);
    // The poll has shown it once the Updated row's hover text is the new time.
    await app.driver.wait(() => app.driver.executeScript(`
      const updated = document.getElementById('runtime-status').children[11];
      return updated.title === new Date(arguments[0]).toLocaleString() &&
        (document.getElementById('status-text').children[1]?.title.startsWith(arguments[1]) ?? false);`,
    stamp, backend.slice(0, 50)), 20000, 'the poll showing the new status');
  };
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    statusFile = path.join(app.quorvelDir, 'runtime_status.json');
    configFile = path.join(app.quorvelDir, 'config.json');
  });
  after(async () => { await app?.stop(); });

  for (const language of ['English', 'Hebrew']) {
    test(`${language}: a drag over a 100,000-character value ends about as soon as over ASCII, and copies it whole`, async () => {
      const { driver } = app;
      writeFileSync(configFile, configText(language));
      await reloadPage(driver);
      // Start edges and end edges of three drags: the status line, the Runtime card's note into the
      // next card, and the Current Status backend row into the next row; the first is the value's label.
      const drags = [
        ['#status-text > :first-child', '#status-text > :last-child'],
        ['#summary-grid .summary-card:nth-child(2) small > span', '#summary-grid .summary-card:nth-child(3) > span'],
        ['#runtime-status dt:nth-of-type(4)', '#runtime-status dt:nth-of-type(5)'],
      ];
      const times = {};
      for (const [script, value] of scripts) {
        await showStatus(value);
        const boxes = await driver.executeScript(largestBoxes);
        assert.ok(boxes[0][1] <= SHOWN + 1, `${script}: value boxes hold ${JSON.stringify(boxes)}`);
        for (const [from, to] of drags) {
          // ASCII first: the right-to-left texts get a bound from its time, wide enough for a loaded machine.
          const limit = script === 'ASCII' ? 60000 : Math.max(30000, 20 * times[`ASCII ${from}`]);
          const { dragMs, pasted } = await dragAndCopy(driver, from, to, limit);
          times[`${script} ${from}`] = dragMs;
          const label = await driver.executeScript('return document.querySelector(arguments[0]).textContent;', from);
          if (from.startsWith('#status-text')) {
            assert.equal(pasted, `${label}${value} | PID: 4242`, `${script}: the copied status line`);
          } else {
            assert.ok(pasted.startsWith(label) && pasted.includes(value), `${script}, ${from}: copied ${pasted.length} characters`);
          }
        }
        // The page went on polling through the drags: a new status shows.
        await showStatus(value);
      }
      await saveScreenshot(driver, `long-value-overview-${language.toLowerCase()}.png`);
      const slowest = Math.max(...Object.values(times));
      assert.ok(slowest < 30000, JSON.stringify(times));
      // Not timed against the anchor here: the figures are the benchmark's (bench/drag_bench.mjs).
      console.log(`${language} drag times (ms): ${JSON.stringify(times)}`);
    });
  }

  test('a copy takes a cut value whole where the selection runs past it, and only the part selected inside it', async () => {
    const { driver } = app;
    writeFileSync(configFile, configText('English'));
    await reloadPage(driver);
    const value = scripts[1][1];
    await showStatus(value);
    const copied = async (select) => {
      await driver.executeScript(`document.activeElement?.blur(); ${select}`);
      await driver.actions().keyDown(Key.CONTROL).sendKeys('c').keyUp(Key.CONTROL).perform();
      await driver.executeScript(pasteProbe);
      await driver.actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform();
      return driver.wait(() => driver.executeScript('return window.__pasted;'), 10000, 'the paste');
    };
    // The whole page: the status line, the Runtime card and the Current Status row each hold the
    // value whole, with no cut mark left (the Diagnostics copies are on a hidden tab).
    const all = await copied('getSelection().selectAllChildren(document.body);');
    assert.equal(all.split(value).length - 1, 3, `${all.length} characters`);
    assert.ok(!all.includes(`${value.slice(0, 4096)}…`));
    assert.ok(all.includes(`Backend: ${value} | PID: 4242`));
    // From the line's start to the tenth character of the value: that much, as with any text.
    const part = await copied(`const line = document.getElementById('status-text');
      getSelection().setBaseAndExtent(line, 0, line.children[1].firstChild, 10);`);
    assert.equal(part, `Backend: ${value.slice(0, 10)}`);
  });

  for (const language of ['English', 'Hebrew']) {
    test(`${language}: every value box shows its value on hover, and a poll rewrites only hover texts that changed`, async () => {
      const { driver } = app;
      const long = `${'a1-'.repeat(2000)}END`;
      writeFileSync(configFile, configText(language, {
        hotkey: 'Ctrl+Alt+K', exclusion_list: [`${long}.exe`, 'short.exe'], spellcheck_accepted_words: [long, 'שלום'],
      }));
      writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries: [], excluded: [long, 'term'] }));
      await reloadPage(driver);
      await showStatus(long);
      const titles = await driver.executeScript(`
        const title = (css) => [...document.querySelectorAll(css)].map((e) => e.getAttribute('title'));
        return {
          line: title('#status-text > bdi'), notes: title('#summary-grid small > bdi'),
          backendRows: title('#runtime-status dd:nth-of-type(4), #runtime-status-duplicate dd:nth-of-type(4)'),
          paths: title('#runtime-info dd:nth-of-type(3)'),
          terms: title('#excluded-list strong'), processes: title('#excluded-process-list strong'),
          words: title('#accepted-word-list strong'), picker: title('#running-process-list .path-cell > span'),
          configPath: document.getElementById('runtime-info').children[5].textContent,
        };`);
      const cut = `${long.slice(0, TITLE)}…`;
      assert.deepEqual(titles.line, [cut]);
      assert.deepEqual(titles.notes, ['Ctrl+Alt+K', cut]);
      assert.deepEqual(titles.backendRows, [cut, cut]);
      assert.deepEqual(titles.paths, [titles.configPath]);
      assert.deepEqual(titles.terms, ['term', cut]); // newest first
      assert.deepEqual(titles.processes, [`${long.slice(0, TITLE)}…`, 'short.exe']);
      assert.deepEqual(titles.words, ['שלום', cut]);
      assert.ok(titles.picker.length > 0 && titles.picker.every((t) => t.startsWith('/') || t === ''), JSON.stringify(titles.picker));

      // A poll with a new time writes only the two Updated rows' hover texts: the others, the long
      // value's among them, are left as they are.
      await driver.executeScript(`
        window.__titles = [];
        window.__observer = new MutationObserver((records) => {
          for (const r of records) window.__titles.push(r.target.parentElement.id + ' ' + r.attributeName);
        });
        for (const id of ['status-text', 'summary-grid', 'runtime-status', 'runtime-status-duplicate']) {
          window.__observer.observe(document.getElementById(id), { subtree: true, attributes: true });
        }`);
      await showStatus(long);
      assert.deepEqual(await driver.executeScript('return window.__titles.sort();'),
        ['runtime-status title', 'runtime-status-duplicate title']);
      await driver.executeScript('window.__observer.disconnect();');
    });
  }
});

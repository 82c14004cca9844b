// Long and hostile values from the runtime, the files and the system: a line keeps every field in
// view and marks where its value is cut, boxes stay bounded however long a value is, and a direction
// override reorders only its own value. Saves screenshots of every tab in each language.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test, startConsole } from './harness.mjs';
import { openFrame, reloadPage, showTab, overflowingBoxes, saveScreenshot, tabNames, languageNames } from './layout_probe.mjs';

const LONG = 'b'.repeat(100 * 1024);
const RLO = '\u202E';
const hostile = '<img src=x onerror=document.body.dataset.pwned=1>&"';

function statusText(backend) {
  return JSON.stringify({
    is_running: true, is_paused: false, mode: 'Auto', backend, process_id: 4242, updated_at_unix_ms: 1700000000123,
  });
}

function configText(language) {
  return JSON.stringify({
    mode: 'Auto', hotkey: `Ctrl+${RLO}Space`, confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic',
    buffer_size: 64, ui_language: language,
    exclusion_list: [`abc${RLO}def.exe`, `${'p'.repeat(2000)}.exe`, `${hostile}.exe`],
    spellcheck_accepted_words: [LONG, `ab${RLO}cd`],
  });
}

const dictionaryText = JSON.stringify({
  entries: [{ from: LONG, to: `to${RLO}ot` }, { from: hostile, to: 'x' }],
  excluded: [`wo${RLO}rd`, 'e'.repeat(5000)],
});

// Everything the status line and the Runtime card show, with the boxes around them. A value box
// that holds only the start of a long value keeps the whole of it in data-value.
const probeScript = `
  const whole = (n) => (n.nodeType !== Node.ELEMENT_NODE ? n.textContent
    : n.hasAttribute('data-value') ? n.getAttribute('data-value') : [...n.childNodes].map(whole).join(''));
  const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
  const line = document.getElementById('status-text');
  const note = document.querySelectorAll('#summary-grid .summary-card')[1].querySelector('small');
  // A value cut to one line: clamped (which draws the ellipsis) with more below its line.
  const cut = (e) => ({ lines: Math.round(e.clientHeight / parseFloat(getComputedStyle(e).lineHeight)),
    clamped: getComputedStyle(e).webkitLineClamp === '1', cut: e.scrollHeight > e.clientHeight });
  const dd = (id, row) => {
    const e = document.getElementById(id).children[2 * row + 1];
    return { text: whole(e), height: e.clientHeight, scrolls: e.scrollHeight > e.clientHeight,
      line: parseFloat(getComputedStyle(e).lineHeight) };
  };
  // Left edge of each character of "PID" in the line's last part, in drawing order.
  const pid = line.lastElementChild.firstChild;
  const start = pid.data.indexOf('PID');
  const pidX = [0, 1, 2].map((i) => {
    const range = document.createRange();
    range.setStart(pid, start + i);
    range.setEnd(pid, start + i + 1);
    return range.getBoundingClientRect().left;
  });
  return {
    line: whole(line), parts: [...line.children].map((e) => e.tagName + ':' + whole(e).length),
    shown: line.children[1].textContent.length,
    lineBox: box(line), label: box(line.children[0]), value: box(line.children[1]), pid: box(line.children[2]), pidX,
    valueCut: cut(line.children[1]),
    note: whole(note), noteBox: box(note), noteLabel: box(note.children[0]), noteValue: box(note.children[1]),
    noteCut: cut(note.children[1]),
    card: box(document.querySelector('.status-card')), sidebar: box(document.querySelector('.sidebar')),
    sidebarContent: document.querySelector('.sidebar').scrollHeight, windowHeight: innerHeight,
    backendRow: dd('runtime-status', 3), pathRow: dd('runtime-info', 2),
    pwned: document.body.dataset.pwned ?? null,
  };`;
const probe = (driver) => driver.executeScript(probeScript);

// The probe once a poll has put `backend` into the status line.
async function probeWith(driver, backend) {
  let s = null;
  await driver.wait(async () => {
    s = await probe(driver).catch(() => null);
    return s?.line.endsWith(`: ${backend} | PID: 4242`) ?? false;
  }, 15000, 'the status line with the backend');
  return s;
}

const within = (inner, outer) => inner.left >= outer.left - 1 && inner.right <= outer.right + 1;

describe('long and hostile values', () => {
  let app;
  let base;
  let configPath;
  before(async () => {
    // A home folder deep enough that the config path is over 2,000 characters long.
    base = mkdtempSync(path.join(tmpdir(), 'tq-long-'));
    const home = path.join(base, ...Array.from({ length: 10 }, (_, i) => `${i}${'h'.repeat(199)}`));
    const quorvelDir = path.join(home, 'Quorvel');
    mkdirSync(quorvelDir, { recursive: true });
    configPath = path.join(quorvelDir, 'config.json');
    writeFileSync(configPath, configText('English'));
    writeFileSync(path.join(quorvelDir, 'dictionary_custom.json'), dictionaryText);
    writeFileSync(path.join(quorvelDir, 'runtime_status.json'), statusText(LONG));
    app = await startConsole({ env: { XDG_CONFIG_HOME: home, HOME: home } });
    app.quorvelDir = quorvelDir;
    await probeWith(app.driver, LONG);
  });
  after(async () => {
    await app?.stop();
    rmSync(base, { recursive: true, force: true });
  });

  test('a 100 KB backend: every field in view, the cut marked, the boxes within the window', async () => {
    const { driver } = app;
    for (const width of [1440, 1100]) {
      await driver.manage().window().setRect({ width, height: 940 });
      // The page is laid out at the new width once it sees it, which takes a loaded machine a while.
      await driver.wait(() => driver.executeScript('return window.innerWidth === arguments[0];', width));
      await driver.sleep(300);
      const s = await probe(driver);
      const at = `at ${width} px`;
      assert.equal(s.line, `Backend: ${LONG} | PID: 4242`, 'the line keeps its exact text');
      assert.deepEqual(s.parts, ['SPAN:9', `BDI:${LONG.length}`, 'SPAN:12']);
      assert.equal(s.shown, 4097, 'the value box holds the start of the value and its cut mark');
      assert.ok(within(s.label, s.lineBox) && within(s.pid, s.lineBox) && within(s.lineBox, s.card), `the line's fields ${at}`);
      assert.ok(s.value.right - s.value.left > 40, `the value shows its start ${at}`);
      assert.deepEqual(s.valueCut, { lines: 1, clamped: true, cut: true });
      assert.ok(s.lineBox.bottom - s.lineBox.top < 70, `the line takes at most three lines ${at}`);

      assert.equal(s.note, `Backend: ${LONG}`);
      assert.ok(within(s.noteLabel, s.noteBox) && s.noteValue.left < s.noteBox.right - 30, `the card's note ${at}`);
      assert.deepEqual(s.noteCut, { lines: 1, clamped: true, cut: true });

      // Multi-line values: a few lines shown, the rest reached by scrolling their box.
      assert.equal(s.backendRow.text, LONG);
      assert.equal(s.pathRow.text, configPath);
      for (const row of [s.backendRow, s.pathRow]) {
        assert.ok(row.height >= 3 * row.line - 1 && row.height <= 3 * row.line + 1 && row.scrolls, `${JSON.stringify(row)} ${at}`);
      }

      assert.ok(s.card.bottom - s.card.top < s.windowHeight && s.card.bottom <= s.windowHeight, `status card ${at}`);
      assert.ok(s.sidebar.bottom - s.sidebar.top <= s.windowHeight && s.sidebarContent <= s.windowHeight,
        `sidebar ${s.sidebarContent} px of content ${at}`);
    }
    await driver.manage().window().setRect({ width: 1440, height: 940 });
  });

  test('a direction override in the backend reorders only the backend, in both page directions', async () => {
    const { driver } = app;
    writeFileSync(path.join(app.quorvelDir, 'runtime_status.json'), statusText(`abc${RLO}def`));
    for (const [language, rtl] of [['English', false], ['Hebrew', true]]) {
      writeFileSync(configPath, configText(language));
      await reloadPage(driver);
      const s = await probeWith(driver, `abc${RLO}def`);
      assert.ok(s.pidX[0] < s.pidX[1] && s.pidX[1] < s.pidX[2], `${language}: "PID" drawn at ${s.pidX}`);
      // The fields follow the page's direction: label, value, process id.
      const order = rtl
        ? [s.label.left >= s.value.right - 1, s.value.left >= s.pid.right - 1]
        : [s.label.right <= s.value.left + 1, s.value.right <= s.pid.left + 1];
      assert.deepEqual(order, [true, true], `${language}: ${JSON.stringify([s.label, s.value, s.pid])}`);
      const note = rtl ? s.noteLabel.left >= s.noteValue.right - 1 : s.noteLabel.right <= s.noteValue.left + 1;
      assert.ok(note, `${language}: the card's label before its value`);
    }
    writeFileSync(configPath, configText('English'));
    writeFileSync(path.join(app.quorvelDir, 'runtime_status.json'), statusText(LONG));
    await reloadPage(driver);
    await probeWith(driver, LONG);
  });

  for (const language of languageNames) {
    test(`${language}, every tab at 1440 and 800 px: only value boxes cut, nothing runs past its box`, async () => {
      const { driver } = app;
      const found = [];
      writeFileSync(configPath, configText(language));
      for (const width of [1440, 800]) {
        const frame = await openFrame(driver, width);
        for (const tab of tabNames) {
          await showTab(driver, tab);
          const boxes = await overflowingBoxes(driver, 'bdi, td > strong, .path-cell > span');
          found.push(...boxes.map((b) => `${width} px, ${tab}: ${b}`));
          await driver.switchTo().defaultContent();
          await saveScreenshot(frame, `long-values-${tab}-${language.toLowerCase()}-${width}.png`);
          await driver.switchTo().frame(frame);
        }
        // Only the flag: the status line may still be the start-up sentence after the reload.
        assert.equal(await driver.executeScript('return document.body.dataset.pwned ?? null'), null);
      }
      await driver.switchTo().defaultContent();
      assert.deepEqual(found, []);
    });
  }
});

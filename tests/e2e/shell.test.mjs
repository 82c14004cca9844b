// The page shell on the real console: status pill and line, session log, runtime controls, the
// Overview and Diagnostics lists, interface languages, launch tab, and hostile texts.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { By } from 'selenium-webdriver';
import { test, startConsole, invoke, buildDir } from './harness.mjs';

const artifactsDir = path.join(buildDir, 'artifacts');
const englishLocale = { LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8' };
const hostile = '<img src=x onerror=document.body.dataset.pwned=1>&"';

// A shared folder prepared before the console starts; `name` may hold any text a path can.
function prepareFolder(name, files = {}) {
  const base = mkdtempSync(path.join(tmpdir(), 'tq-shell-'));
  const home = path.join(base, name);
  const quorvelDir = path.join(home, 'Quorvel');
  mkdirSync(quorvelDir, { recursive: true });
  for (const [file, text] of Object.entries(files)) writeFileSync(path.join(quorvelDir, file), text);
  return { base, home, quorvelDir, env: { ...englishLocale, XDG_CONFIG_HOME: home, HOME: home } };
}

function configText(uiLanguage) {
  return JSON.stringify({
    mode: 'Manual', hotkey: 'Ctrl+Space', confidence_threshold: 0.125, exclusion_list: ['a.exe'],
    hebrew_layout: 'Si1452Classic', buffer_size: 96, ui_language: uiLanguage,
  }, null, 2);
}

function statusText(fields) {
  return JSON.stringify({
    is_running: true, is_paused: false, mode: null, backend: 'x', process_id: 42,
    updated_at_unix_ms: 1700000000123, ...fields,
  });
}

// Everything the assertions look at, read in one script so that a timer poll cannot land in between.
// A value box that holds only the start of a long value keeps the whole of it in data-value.
const snapshotScript = `
  const whole = (n) => (n.nodeType !== Node.ELEMENT_NODE ? n.textContent
    : n.hasAttribute('data-value') ? n.getAttribute('data-value') : [...n.childNodes].map(whole).join(''));
  const text = (id) => whole(document.getElementById(id));
  const pairs = (id) => {
    const cells = [...document.getElementById(id).children].map(whole);
    const out = [];
    for (let i = 0; i < cells.length; i += 2) out.push([cells[i], cells[i + 1]]);
    return out;
  };
  return {
    pill: text('status-pill'), line: text('status-text'),
    lang: document.documentElement.getAttribute('lang'), dir: document.documentElement.getAttribute('dir'),
    title: text('page-title'), subtitle: text('page-subtitle'),
    nav: [...document.querySelectorAll('[data-tab-target]')].map((b) => b.textContent),
    activeTab: [...document.querySelectorAll('[data-tab-panel].active')].map((p) => p.dataset.tabPanel),
    log: [...document.getElementById('log').children].map((e) => ({ text: e.textContent, cls: e.className })),
    cards: [...document.querySelectorAll('#summary-grid .summary-card')]
      .map((c) => [...c.children].map(whole)),
    health: [...document.querySelectorAll('#health-list .health-row')]
      .map((r) => [r.className, ...[...r.children].map((x) => x.textContent)]),
    status: pairs('runtime-status'), statusCopy: pairs('runtime-status-duplicate'),
    paths: pairs('runtime-info'), pathsCopy: pairs('runtime-info-duplicate'),
    dirty: [text('config-dirty-indicator'), text('dictionary-dirty-indicator')],
    images: document.querySelectorAll('img').length, pwned: document.body.dataset.pwned ?? null,
  };`;

const snapshot = (driver) => driver.executeScript(snapshotScript);

// Texts the language switch sets outside the shell's own ids.
const relabelledScript = `
  const q = (css) => document.querySelector(css);
  const subpanels = document.querySelectorAll('#config-form .subpanel');
  const captions = subpanels[0].querySelectorAll('.field-label');
  return {
    hotkeyCaption: captions[1].textContent,
    acceptWordCaption: q('[data-i18n="labelAcceptWordHotkey"]').textContent,
    actionHead: q('#excluded-list').closest('table').querySelector('thead th.action-cell').textContent,
    settingsHeading: q('#tab-settings .panel-head h3').textContent,
    sectionHeadings: [0, 3, 4].map((i) => subpanels[i].querySelector('h4').textContent),
    searchPlaceholder: q('#dictionary-search').placeholder,
    logHeading: q('#log-panel h3').textContent,
    footer: q('#shared-core-desc').innerHTML,
  };`;

// Waits until `pred(snapshot)` holds and returns that snapshot.
async function waitForSnapshot(driver, pred, what, timeoutMs = 6000) {
  let last;
  try {
    await driver.wait(async () => pred(last = await snapshot(driver)), timeoutMs);
  } catch {
    assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last, null, 1)}`);
  }
  return last;
}

const loadedCount = (s) => s.log.filter((e) => e.text.endsWith('] Bootstrap loaded from tq-ui-api.')).length;
const stamped = /^\[[^\]]+\] /;

async function screenshot(target, name) {
  mkdirSync(artifactsDir, { recursive: true });
  writeFileSync(path.join(artifactsDir, name), await target.takeScreenshot(), 'base64');
}

async function clickId(driver, id) {
  await driver.findElement(By.id(id)).click();
}

describe('no shared files', () => {
  let app;
  before(async () => { app = await startConsole({ env: englishLocale }); });
  after(async () => { await app?.stop(); });

  test('the bootstrap ends Offline with the default values and one log entry', async () => {
    const s = await waitForSnapshot(app.driver, (x) => loadedCount(x) === 1, 'the bootstrap');
    assert.equal(s.pill, 'Offline');
    assert.equal(s.line, 'Runtime assets are incomplete and the minimal app is offline.');
    assert.equal(s.log.length, 1);
    assert.equal(s.log[0].cls, 'log-entry');
    assert.match(s.log[0].text, stamped);
    assert.deepEqual(s.cards, [
      ['Mode', 'Both', 'Hotkey: Pause'],
      ['Runtime', 'Offline', 'Backend: unknown'],
      ['Dictionary', '0 entries', '0 exclusions'],
      ['Buffer', '64', 'Threshold: 0.10'],
    ]);
    assert.deepEqual(s.health, [
      ['health-row warn', 'Model Asset', 'Attention', 'model.onnx is missing next to the executable.'],
      ['health-row warn', 'Charmap Asset', 'Attention', 'charmap.json is missing next to the executable.'],
      ['health-row ok', 'Dictionary Layer', 'Ready', '0 custom entries are currently loaded into the draft.'],
    ]);
    assert.deepEqual(s.status.slice(0, 5), [
      ['Running', 'No'], ['Paused', 'No'], ['Mode', 'Both'], ['Backend', 'unknown'], ['Process ID', 'n/a'],
    ]);
    assert.equal(s.status[5][0], 'Updated');
    assert.notEqual(s.status[5][1], 'n/a');
    assert.deepEqual(s.statusCopy, s.status);
    assert.deepEqual(s.paths.map(([label]) => label), [
      'Current OS', 'Executable Dir', 'Config Path', 'User Dictionary', 'Model Path', 'Model Present',
      'Charmap Path', 'Charmap Present',
    ]);
    assert.deepEqual(s.paths[2], ['Config Path', path.join(app.quorvelDir, 'config.json')]);
    assert.deepEqual([s.paths[5][1], s.paths[7][1]], ['No', 'No']);
    assert.deepEqual(s.pathsCopy, s.paths);
    assert.deepEqual(s.dirty, ['No', 'No']);
    assert.deepEqual([s.lang, s.dir], ['en', 'ltr']);

    await screenshot(app.driver, 'overview-en-1440x940.png');
  });

  test('the timer poll replaces the bootstrap line', async () => {
    const s = await waitForSnapshot(app.driver,
      (x) => x.line === 'Minimal app is not currently reporting itself as running.', 'the first timer poll', 4000);
    assert.equal(s.pill, 'Offline');
  });

  test('Pause and Stop write their commands and log, newest first', async () => {
    const { driver, quorvelDir } = app;
    const commandFile = path.join(quorvelDir, 'runtime_command.json');
    await clickId(driver, 'pause-btn');
    let s = await waitForSnapshot(driver, (x) => x.log[0].text.endsWith('] Runtime command sent: pause_runtime'),
      'the pause entry');
    assert.match(s.log[0].text, stamped);
    assert.equal(JSON.parse(readFileSync(commandFile, 'utf8')).kind, 'Pause');
    await driver.sleep(450);
    assert.equal((await snapshot(driver)).pill, 'Offline');

    await clickId(driver, 'stop-btn');
    s = await waitForSnapshot(driver, (x) => x.log[0].text.endsWith('] Stop command sent to runtime.'), 'the stop entry');
    assert.ok(s.log[1].text.endsWith('] Runtime command sent: pause_runtime'));
    assert.equal(JSON.parse(readFileSync(commandFile, 'utf8')).kind, 'Quit');
    assert.ok(s.log.every((e) => e.cls === 'log-entry'), JSON.stringify(s.log));
  });

  test('the layout at 1100 px and at 800 px wide', async () => {
    const { driver } = app;
    // Heights of the fields and buttons of the list editors' add rows, each section shown and open.
    const addRowHeights = () => driver.executeScript(`
      const heights = {};
      for (const tab of ['settings', 'dictionary']) {
        document.querySelector('[data-tab-target="' + tab + '"]').click();
        for (const details of document.querySelectorAll('details.collapsible')) details.open = true;
        for (const row of document.querySelectorAll('[data-tab-panel="' + tab + '"] .add-row')) {
          heights[row.querySelector('input').id] = [...row.children].map((c) => Math.round(c.getBoundingClientRect().height));
        }
      }
      for (const details of document.querySelectorAll('details.collapsible')) details.open = false;
      document.querySelector('[data-tab-target="overview"]').click();
      return heights;`);
    const wide = await addRowHeights();
    assert.deepEqual(Object.keys(wide).sort(), ['accepted-word-input', 'excluded-input', 'excluded-process-input']);
    assert.ok(Object.values(wide).flat().every((h) => h > 20 && h < 60), JSON.stringify(wide));

    await driver.manage().window().setRect({ width: 1100, height: 940 });
    await driver.sleep(300);
    await screenshot(driver, 'overview-en-1100.png');
    await driver.manage().window().setRect({ width: 1440, height: 940 });

    // The window cannot be narrower than 1100 px, so the page is shown again in an 800 px frame over
    // the page, given the top page's bridge, and reloaded from there.
    await driver.executeScript(`
      const frame = document.createElement('iframe');
      frame.id = 'narrow-frame';
      frame.src = 'index.html';
      frame.setAttribute('style', 'position:fixed;top:0;left:0;width:800px;height:900px;border:0;z-index:10');
      document.body.append(frame);`);
    const frame = await driver.findElement(By.id('narrow-frame'));
    await driver.switchTo().frame(frame);
    await driver.wait(async () => driver.executeScript('return document.readyState === "complete";'), 5000);
    await driver.executeScript('window.__TQ_IPC__ = window.parent.__TQ_IPC__;');
    await clickId(driver, 'reload-btn');
    await waitForSnapshot(driver, (x) => loadedCount(x) === 1, 'the bootstrap in the narrow frame');
    // Stacked, the field keeps its height and the button its own (beside the field it is stretched to it).
    const narrow = await addRowHeights();
    for (const [id, [field, button]] of Object.entries(wide)) {
      assert.equal(narrow[id][0], field, `${id}: field ${narrow[id][0]} px high at 800 px, ${field} px at 1440 px`);
      assert.ok(narrow[id][1] <= button, `${id}: button ${narrow[id][1]} px high at 800 px, ${button} px at 1440 px`);
    }
    await driver.switchTo().defaultContent();
    await screenshot(frame, 'overview-en-800.png');
    await driver.executeScript('document.getElementById("narrow-frame").remove();');
  });
});

describe('an unparsable config.json', () => {
  let app;
  let folder;
  before(async () => {
    folder = prepareFolder('home', { 'config.json': '{ "mode": ' });
    app = await startConsole({ env: folder.env });
  });
  after(async () => {
    await app?.stop();
    rmSync(folder.base, { recursive: true, force: true });
  });

  test('shows Error with the host text, logs the failure and keeps the English page', async () => {
    const { driver } = app;
    const reply = await invoke(driver, 'bootstrap_state');
    assert.equal(reply.ok, false);
    assert.match(reply.error, /^Config error: /);
    const s = await waitForSnapshot(driver, (x) => x.log.length > 0, 'the bootstrap failure');
    assert.equal(s.pill, 'Error');
    assert.equal(s.line, reply.error);
    assert.equal(s.log[0].cls, 'log-entry error');
    assert.match(s.log[0].text, stamped);
    assert.ok(s.log[0].text.endsWith(`] Bootstrap failed: ${reply.error}`), s.log[0].text);
    assert.deepEqual(s.nav, ['Overview', 'Settings', 'Dictionary', 'Diagnostics']);
    assert.deepEqual([s.lang, s.dir], ['en', null]);
    assert.deepEqual([s.cards, s.health, s.paths], [[], [], []]);
    const labels = await driver.executeScript(relabelledScript);
    assert.deepEqual([labels.hotkeyCaption, labels.acceptWordCaption, labels.actionHead],
      ['Hotkey (manual switch)', 'Save current word as correct', 'Action']);
    assert.match(labels.footer, /<code>tq-ui-api<\/code>/);

    const polled = await waitForSnapshot(driver, (x) => x.status.length === 6, 'the first poll', 4000);
    assert.equal(polled.pill, 'Offline');
    assert.deepEqual(polled.status[2], ['Mode', 'Unknown']);
    assert.deepEqual(polled.cards, []);
  });
});

describe('a status file and hostile texts', () => {
  let app;
  let folder;
  before(async () => {
    folder = prepareFolder(hostile);
    app = await startConsole({ env: folder.env });
    await waitForSnapshot(app.driver, (x) => loadedCount(x) === 1, 'the bootstrap');
  });
  after(async () => {
    await app?.stop();
    rmSync(folder.base, { recursive: true, force: true });
  });

  const writeStatus = (fields) => writeFileSync(path.join(folder.quorvelDir, 'runtime_status.json'), statusText(fields));

  test('the pill and the lists follow the status file within one poll', async () => {
    const { driver } = app;
    writeStatus({});
    let s = await waitForSnapshot(driver, (x) => x.pill === 'Running', 'Running', 2600);
    assert.equal(s.line, 'Backend: x | PID: 42');
    const updated = await driver.executeScript('return new Date(1700000000123).toLocaleString();');
    assert.deepEqual(s.status, [
      ['Running', 'Yes'], ['Paused', 'No'], ['Mode', 'Both'], ['Backend', 'x'],
      ['Process ID', '42'], ['Updated', updated],
    ]);
    assert.deepEqual(s.cards[1], ['Runtime', 'Live', 'Backend: x']);

    writeStatus({ is_paused: true, process_id: null, mode: 'Auto' });
    s = await waitForSnapshot(driver, (x) => x.pill === 'Paused', 'Paused', 2600);
    assert.equal(s.line, 'Backend: x | PID: n/a');
    assert.deepEqual(s.status.slice(0, 5), [
      ['Running', 'Yes'], ['Paused', 'Yes'], ['Mode', 'Auto'], ['Backend', 'x'], ['Process ID', 'n/a'],
    ]);
    assert.deepEqual(s.cards[1], ['Runtime', 'Paused', 'Backend: x']);
  });

  test('a backend and a path holding markup are shown literally and run nothing', async () => {
    const { driver } = app;
    writeStatus({ backend: hostile });
    const s = await waitForSnapshot(driver, (x) => x.status[3]?.[1] === hostile, 'the hostile backend', 2600);
    assert.equal(s.line, `Backend: ${hostile} | PID: 42`);
    assert.deepEqual(s.cards[1], ['Runtime', 'Live', `Backend: ${hostile}`]);
    assert.deepEqual(s.paths[2], ['Config Path', path.join(folder.quorvelDir, 'config.json')]);
    assert.ok(s.paths[2][1].includes(hostile));
    assert.deepEqual(s.pathsCopy, s.paths);
    assert.deepEqual([s.images, s.pwned], [0, null]);
  });

  // The web view repaints each changed box; a frame of more than ten separate areas is repainted as
  // the whole span between them, most of the window. The values a poll rewrites together (the
  // status list's values, a card's lines) must reach their neighbours, counting each box's
  // shadow, so that together they are one area.
  test('the values a poll rewrites reach their neighbours, so together they repaint as one area', async () => {
    const { driver } = app;
    writeStatus({});
    await waitForSnapshot(driver, (x) => x.status[3]?.[1] === 'x', 'the plain status', 2600);
    const gaps = await driver.executeScript(`
      const reach = (e) => {
        const r = e.getBoundingClientRect();
        const spread = Math.max(0, ...getComputedStyle(e).boxShadow.split(/,(?![^(]*\\))/)
          .map((shadow) => Number(shadow.match(/(-?[\\d.]+)px\\s*(?:inset)?\\s*$/)?.[1] ?? 0)));
        return { top: r.top - spread, bottom: r.bottom + spread, left: r.left, right: r.right };
      };
      const columns = [[...document.querySelectorAll('#runtime-status > dd')],
        ...[...document.querySelectorAll('#summary-grid .summary-card')].map((card) => [...card.children])];
      return columns.map((boxes) => boxes.slice(1).map((box, i) => {
        const [above, below] = [reach(boxes[i]), reach(box)];
        return { gap: below.top - above.bottom, sameColumn: above.left === below.left && above.right === below.right };
      }));`);
    assert.equal(gaps.length, 5);
    for (const column of gaps) {
      assert.ok(column.length >= 2 && column.every((g) => g.gap <= 0 && g.sameColumn), JSON.stringify(gaps));
    }
  });

  test('a poll that changes nothing touches no node; a changed value changes only its own texts', async () => {
    const { driver } = app;
    // Each change as "id/child/child…" from the nearest element with an id, in the order first seen.
    const watch = () => driver.executeScript(`
      window.__changes = [];
      const describe = (node) => {
        let element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        const steps = [];
        while (!element.id) { steps.unshift([...element.parentElement.children].indexOf(element)); element = element.parentElement; }
        return [element.id, ...steps].join('/');
      };
      window.__observer?.disconnect();
      window.__observer = new MutationObserver((records) => {
        for (const r of records) if (!__changes.includes(describe(r.target))) __changes.push(describe(r.target));
      });
      __observer.observe(document.documentElement, { subtree: true, childList: true, characterData: true, attributes: true });`);
    const changes = async () => (await driver.executeScript('return window.__changes;')).sort();
    const backendRow = '7';  // the fourth description of a status list
    const updatedRow = '11'; // the sixth

    writeStatus({});
    await waitForSnapshot(driver, (x) => x.status[3]?.[1] === 'x', 'the plain status', 2600);
    await driver.sleep(2100);
    await watch();
    await driver.sleep(4500);
    assert.deepEqual(await changes(), [], 'two unchanged polls wrote nothing');

    writeStatus({ updated_at_unix_ms: 1700000005123 });
    const updated = await driver.executeScript('return new Date(1700000005123).toLocaleString();');
    await waitForSnapshot(driver, (x) => x.status[5]?.[1] === updated, 'the new time stamp', 2600);
    assert.deepEqual(await changes(), [`runtime-status-duplicate/${updatedRow}`, `runtime-status/${updatedRow}`]);

    // A 100 KB backend changes its four texts and nothing beside them: in the status line and the
    // card only the value, not its label.
    await watch();
    const long = 'b'.repeat(100 * 1024);
    writeStatus({ updated_at_unix_ms: 1700000005123, backend: long });
    const s = await waitForSnapshot(driver, (x) => x.status[3]?.[1] === long, 'the long backend', 2600);
    assert.equal(s.line, `Backend: ${long} | PID: 42`);
    assert.deepEqual(s.cards[1], ['Runtime', 'Live', `Backend: ${long}`]);
    assert.deepEqual(await changes(),
      [`runtime-status-duplicate/${backendRow}`, `runtime-status/${backendRow}`, 'status-text/1', 'summary-grid/1/2/1']);
  });
});

describe('interface languages', () => {
  let app;
  let folder;
  before(async () => {
    folder = prepareFolder('home', { 'config.json': configText('Hebrew') });
    app = await startConsole({ env: folder.env });
  });
  after(async () => {
    await app?.stop();
    rmSync(folder.base, { recursive: true, force: true });
  });

  const reloadWith = async (language, count) => {
    writeFileSync(path.join(folder.quorvelDir, 'config.json'), configText(language));
    await clickId(app.driver, 'reload-btn');
    return waitForSnapshot(app.driver, (x) => loadedCount(x) === count, `the bootstrap with ${language}`);
  };

  test('Hebrew turns the page right-to-left, English turns it back', async () => {
    let s = await waitForSnapshot(app.driver, (x) => loadedCount(x) === 1, 'the bootstrap');
    assert.deepEqual([s.lang, s.dir], ['he', 'rtl']);
    assert.deepEqual(s.nav, ['סקירה', 'הגדרות', 'מילון', 'אבחון']);
    assert.equal(s.title, 'סקירה');
    assert.equal(s.pill, 'לא מחובר');
    assert.deepEqual(s.cards[0], ['מצב', 'Manual', 'מקש קיצור: Ctrl+Space']);
    assert.deepEqual(s.cards[3], ['מאגר', '96', 'סף: 0.13']);
    await screenshot(app.driver, 'overview-he-1440x940.png');
    const labels = await app.driver.executeScript(relabelledScript);
    assert.deepEqual(labels, {
      hotkeyCaption: 'מקש קיצור',
      acceptWordCaption: 'Accept wordform as correct',
      actionHead: 'הסר',
      settingsHeading: 'תצורת היישום',
      sectionHeadings: ['החלפת פריסה', 'פריסת מקלדת', 'תהליכים מוחרגים'],
      searchPlaceholder: 'סנן לפי מקור או יעד',
      logHeading: 'יומן ההפעלה',
      footer: 'הממשק פונה רק אל tq-ui-api, כך שהלוגיקה של המנוע נשארת בליבת הקוד הפתוח.',
    });

    s = await reloadWith('English', 2);
    assert.deepEqual([s.lang, s.dir], ['en', 'ltr']);
    assert.deepEqual(s.nav, ['Overview', 'Settings', 'Dictionary', 'Diagnostics']);
    assert.equal(s.subtitle, 'Live runtime state, build assets, and Pro-shell entry points.');
    assert.equal(s.pill, 'Offline');
    const english = await app.driver.executeScript(relabelledScript);
    assert.deepEqual([english.hotkeyCaption, english.acceptWordCaption, english.actionHead],
      ['Hotkey', 'Accept wordform as correct', 'Remove']);
  });

  test('German shows the ten untranslated captions in English', async () => {
    const s = await reloadWith('German', 3);
    assert.deepEqual([s.lang, s.dir], ['de', 'ltr']);
    assert.equal(s.nav[0], 'Übersicht');
    const captions = await app.driver.executeScript(`
      const byKey = (key) => document.querySelector('[data-i18n="' + key + '"]')?.textContent ?? null;
      const first = document.querySelectorAll('#config-form .subpanel')[0].querySelectorAll('.field-label');
      return {
        positional: [...first].slice(0, 4).map((e) => e.textContent),
        keyed: ['labelPauseHotkey', 'labelSuggestionHotkey', 'labelSuggestionUpHotkey', 'labelSuggestionDownHotkey',
          'labelAcceptWordHotkey', 'labelSuggestionToggleHotkey', 'labelSuggestionsEnabled',
          'sectionSuggestionHotkeys', 'labelLiveTranslitEnabled'].map(byKey),
      };`);
    assert.deepEqual(captions.positional, ['Modus', 'Tastenkürzel', 'Undo correction hotkey', 'Translit Mode hotkey']);
    assert.deepEqual(captions.keyed, [
      'Pause/resume hotkey', 'Accept suggestion', 'Previous candidate', 'Next candidate',
      'Accept wordform as correct', 'Toggle suggestions on/off', 'Show live suggestions overlay',
      'Suggestion Hotkeys', 'Live-Transliterationsvorschläge (Seq2Seq)',
    ]);
  });
});

test('--tab=diagnostics opens Diagnostics, and Reload brings it back', async () => {
  const app = await startConsole({ args: ['--tab=diagnostics'], env: englishLocale });
  try {
    const { driver } = app;
    let s = await waitForSnapshot(driver, (x) => loadedCount(x) === 1 && x.activeTab[0] === 'diagnostics',
      'the launch tab');
    assert.deepEqual(s.activeTab, ['diagnostics']);
    assert.equal(s.title, 'Diagnostics');
    assert.equal(s.subtitle, 'Inspect runtime paths, process status, and the current session log.');

    await driver.findElement(By.css('[data-tab-target="overview"]')).click();
    s = await snapshot(driver);
    assert.deepEqual([s.activeTab, s.title], [['overview'], 'Overview']);

    await clickId(driver, 'reload-btn');
    s = await waitForSnapshot(driver, (x) => loadedCount(x) === 2 && x.activeTab[0] === 'diagnostics',
      'Diagnostics after Reload');
    assert.deepEqual(s.activeTab, ['diagnostics']);
    assert.equal(s.title, 'Diagnostics');
  } finally {
    await app.stop();
  }
});

test('--focus=accepted-wordforms opens the wordform list and focuses its search; a focus never changes the tab', async () => {
  const probe = `return { active: document.activeElement?.id ?? null, open: document.getElementById('accepted-word-details').open,
    tabs: [...document.querySelectorAll('[data-tab-panel].active')].map((p) => p.dataset.tabPanel) };`;
  for (const [args, expected] of [
    [['--tab=settings', '--focus=accepted-wordforms'], { active: 'accepted-word-search', open: true, tabs: ['settings'] }],
    // The search field sits in a hidden panel: nothing takes the focus, and nothing fails.
    [['--focus=dictionary'], { active: '', open: false, tabs: ['overview'] }],
  ]) {
    const app = await startConsole({ args, env: englishLocale });
    try {
      await waitForSnapshot(app.driver, (x) => loadedCount(x) === 1, 'the bootstrap');
      await app.driver.sleep(500); // the launch options arrive after the log entry; the focus waits a frame
      // On a loaded machine they may take longer: a focus still to come is waited for.
      await app.driver.wait(async () => isDeepStrictEqual(await app.driver.executeScript(probe), expected)).catch(() => {});
      assert.deepEqual(await app.driver.executeScript(probe), expected, args.join(' '));
    } finally {
      await app.stop();
    }
  }
});

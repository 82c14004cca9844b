// Settings, list editors and Dictionary view on the real console: real clicks and key presses,
// results read back from the shared folder's files.
import { describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { test, startConsole, invoke } from './harness.mjs';

const readJson = (file) => JSON.parse(readFileSync(file, 'utf8'));

// Log messages, newest first, without their "[time] " prefix.
async function logEntries(driver) {
  return driver.executeScript(`return [...document.querySelectorAll('#log .log-entry')].map((e) =>
    ({ text: e.textContent.replace(/^\\[[^\\]]*\\] /, ''), failure: e.classList.contains('error') }));`);
}

async function waitForLog(driver, text, count = 1) {
  await driver.wait(async () => (await logEntries(driver)).filter((e) => e.text === text).length >= count, 10000,
    `log entry "${text}"`);
}

const BOOTSTRAPPED = 'Bootstrap loaded from tq-ui-api.';
const countLog = async (driver, text) => (await logEntries(driver)).filter((e) => e.text === text).length;

// Runs an action that ends in a bootstrap and waits for that bootstrap to finish.
async function andBootstrap(driver, action) {
  const count = await countLog(driver, BOOTSTRAPPED);
  await action();
  await waitForLog(driver, BOOTSTRAPPED, count + 1);
}

async function openTab(driver, name) {
  await driver.findElement(By.css(`[data-tab-target="${name}"]`)).click();
}

const byCss = (driver, css) => driver.findElement(By.css(css));
const value = (driver, css) => driver.executeScript(`return document.querySelector(${JSON.stringify(css)}).value;`);
const text = (driver, css) => driver.executeScript(`return document.querySelector(${JSON.stringify(css)}).textContent;`);
const texts = (driver, css) => driver.executeScript(
  `return [...document.querySelectorAll(${JSON.stringify(css)})].map((e) => e.textContent);`);

async function openDetails(driver) {
  await driver.executeScript(`for (const d of document.querySelectorAll('details.collapsible')) d.open = true;`);
}

async function typeInto(driver, css, keys) {
  const field = await byCss(driver, css);
  await field.clear();
  await field.sendKeys(keys);
}

describe('settings view', () => {
  let app;
  let configFile;
  let commandFile;
  before(async () => {
    app = await startConsole();
    await waitForLog(app.driver, BOOTSTRAPPED);
    mkdirSync(app.quorvelDir, { recursive: true });
    configFile = path.join(app.quorvelDir, 'config.json');
    commandFile = path.join(app.quorvelDir, 'runtime_command.json');
    writeFileSync(configFile, JSON.stringify({
      mode: 'Auto', hotkey: ' Pause ', confidence_threshold: 0.5, exclusion_list: ['zsh.exe', 'bash.exe'],
      hebrew_layout: 'Si1452Classic', buffer_size: 64, undo_hotkey: 'Shift+Pause', pause_hotkey: 'F9', spellcheck_accepted_words: ['Hello'],
    }));
    await andBootstrap(app.driver, () => app.driver.findElement(By.id('reload-btn')).click());
    await openTab(app.driver, 'settings');
    await openDetails(app.driver);
  });
  after(async () => { await app?.stop(); });

  test('the recorder takes real key presses; modifiers alone wait, Escape cancels, Enter is recorded', async () => {
    const { driver } = app;
    const record = (field) => byCss(driver, `.hotkey-capture-btn[data-target="${field}"]`).then((b) => b.click());
    const recording = () => driver.executeScript(
      `return [...document.querySelectorAll('.recording')].map((e) => e.name || e.dataset.target);`);

    await record('pause_hotkey');
    assert.deepEqual(await recording(), ['pause_hotkey', 'pause_hotkey']);
    assert.equal(await text(driver, '[data-target="pause_hotkey"]'), 'Press key…');
    await driver.actions().keyDown(Key.SHIFT).keyUp(Key.SHIFT).perform();
    assert.deepEqual(await recording(), ['pause_hotkey', 'pause_hotkey'], 'a modifier alone keeps recording');
    await driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('P').keyUp(Key.SHIFT).keyUp(Key.CONTROL)
      .perform();
    assert.equal(await value(driver, '[name="pause_hotkey"]'), 'Ctrl+Shift+P');
    assert.deepEqual(await recording(), []);
    assert.equal(await text(driver, '[data-target="pause_hotkey"]'), 'Record');
    assert.equal(await text(driver, '#config-dirty-indicator'), 'Yes');

    await record('undo_hotkey');
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    assert.equal(await value(driver, '[name="undo_hotkey"]'), 'Shift+Pause');
    assert.deepEqual(await recording(), []);

    // A second Record button ends the first recording without a change.
    await record('undo_hotkey');
    await record('translit_hotkey');
    assert.deepEqual(await recording(), ['translit_hotkey', 'translit_hotkey']);
    const logBefore = (await logEntries(driver)).length;
    await driver.actions().sendKeys(Key.ENTER).perform();
    assert.equal(await value(driver, '[name="translit_hotkey"]'), 'Enter');
    assert.equal(await value(driver, '[name="undo_hotkey"]'), 'Shift+Pause');
    assert.equal((await logEntries(driver)).length, logBefore, 'Enter triggered nothing else');
  });

  test('the six sections stand apart: the two full-width ones below the grid of four', async () => {
    const gaps = await app.driver.executeScript(`
      const grid = document.querySelector('#config-form .subpanel-grid').getBoundingClientRect();
      const [fifth, sixth] = [...document.querySelectorAll('#config-form > .subpanel')].map((s) => s.getBoundingClientRect());
      return [fifth.top - grid.bottom, sixth.top - fifth.bottom];`);
    for (const gap of gaps) assert.ok(gap >= 12, `sections ${gaps.join(' and ')} px apart`);
  });

  test('list editors: typed names normalised and sorted, picker marks follow, reset restores', async () => {
    const { driver } = app;
    await typeInto(driver, '#excluded-process-input', `Chrome${Key.ENTER}`);
    assert.deepEqual(await texts(driver, '#excluded-process-list strong'), ['bash.exe', 'chrome.exe', 'zsh.exe']);
    assert.equal(await value(driver, '#excluded-process-input'), '');
    await typeInto(driver, '#excluded-process-input', ` CHROME.exe ${Key.ENTER}`);
    assert.deepEqual(await texts(driver, '#excluded-process-list strong'), ['bash.exe', 'chrome.exe', 'zsh.exe']);
    assert.equal(await value(driver, '#excluded-process-input'), '');
    assert.equal(await text(driver, '#excluded-process-summary'), '3 selected');

    // The test runner itself is a running process: node, shown as node.exe.
    await typeInto(driver, '#running-process-search', 'node');
    const pickerButton = '[data-process-name="node.exe"] button';
    assert.equal(await text(driver, pickerButton), 'Add');
    await byCss(driver, pickerButton).click();
    assert.equal(await text(driver, pickerButton), 'Added');
    assert.equal(await byCss(driver, pickerButton).getAttribute('disabled'), 'true');
    assert.ok((await texts(driver, '#excluded-process-list strong')).includes('node.exe'));

    await byCss(driver, '#reset-config-btn').click();
    await waitForLog(driver, 'Config draft reset to the last saved state.');
    assert.equal(await text(driver, pickerButton), 'Add');
    assert.deepEqual(await texts(driver, '#excluded-process-list strong'), ['zsh.exe', 'bash.exe']);
    assert.equal(await value(driver, '[name="pause_hotkey"]'), 'F9');
    assert.equal(await text(driver, '#config-dirty-indicator'), 'No');
    assert.equal(await value(driver, '#running-process-search'), 'node', 'the picker keeps its filter');
  });

  test('Remove acts on the row it sits in, under a filter and newest first', async () => {
    const { driver } = app;
    await typeInto(driver, '#excluded-process-search', 'BASH');
    await byCss(driver, '#excluded-process-list [data-process-index="1"] button').click();
    assert.equal(await text(driver, '#excluded-process-list'), 'No processes match the current filter.');
    assert.equal(await text(driver, '#excluded-process-meta'), '0/1 processes shown');
    await typeInto(driver, '#excluded-process-search', '.exe');
    assert.deepEqual(await texts(driver, '#excluded-process-list strong'), ['zsh.exe']);

    await typeInto(driver, '#accepted-word-input', `b${Key.ENTER}`);
    await typeInto(driver, '#accepted-word-input', `c${Key.ENTER}`);
    assert.deepEqual(await texts(driver, '#accepted-word-list strong'), ['c', 'b', 'Hello']);
    await byCss(driver, '#accepted-word-list tr:first-child button').click();
    assert.deepEqual(await texts(driver, '#accepted-word-list strong'), ['b', 'Hello']);
    assert.equal(await text(driver, '#accepted-word-summary'), '2 words');

    await byCss(driver, '#reset-config-btn').click();
    assert.deepEqual(await texts(driver, '#excluded-process-list strong'), ['zsh.exe', 'bash.exe']);
    assert.deepEqual(await texts(driver, '#accepted-word-list strong'), ['Hello']);
    assert.equal(await text(driver, '#config-dirty-indicator'), 'No');
  });

  test('save sends the normalised draft, asks for a reload and reads the file back', async () => {
    const { driver } = app;
    await byCss(driver, '.hotkey-capture-btn[data-target="pause_hotkey"]').click();
    await driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys('P').keyUp(Key.SHIFT).keyUp(Key.CONTROL)
      .perform();
    await typeInto(driver, '[name="buffer_size"]', '7.4');
    await typeInto(driver, '[name="suggestions_max_items"]', '20');
    await typeInto(driver, '[name="confidence_threshold"]', '1.5');
    await typeInto(driver, '#excluded-process-input', `Chrome${Key.ENTER}`);
    const odd = '<b>&"q';
    await typeInto(driver, '#accepted-word-input', `${odd}${Key.ENTER}`);
    assert.deepEqual(await texts(driver, '#accepted-word-list strong'), [odd, 'Hello'], 'newest first, shown exactly');

    await andBootstrap(driver, () => byCss(driver, '#save-config-btn').click());
    await waitForLog(driver, 'Configuration saved.');
    const saved = readJson(configFile);
    assert.equal(saved.hotkey, 'Pause');
    assert.equal(saved.pause_hotkey, 'Ctrl+Shift+P');
    assert.equal(saved.buffer_size, 8);
    assert.equal(saved.suggestions_max_items, 15);
    assert.equal(saved.confidence_threshold, 1);
    assert.deepEqual(saved.exclusion_list, ['bash.exe', 'chrome.exe', 'zsh.exe']);
    assert.deepEqual(saved.spellcheck_accepted_words, ['Hello', odd]);
    assert.equal(readJson(commandFile).kind, 'ReloadConfig');
    // The form shows what the file now holds.
    assert.equal(await value(driver, '[name="buffer_size"]'), '8');
    assert.equal(await value(driver, '[name="hotkey"]'), 'Pause');
    assert.equal(await text(driver, '#config-dirty-indicator'), 'No');
  });

  test('a blank main hotkey refuses the save and sends nothing, in any interface language', async () => {
    const { driver } = app;
    writeFileSync(configFile, JSON.stringify({
      mode: 'Manual', hotkey: '   ', confidence_threshold: 0.5, exclusion_list: ['my.tool'], hebrew_layout: 'Si1452Classic',
      buffer_size: 64, ui_language: 'Russian',
    }));
    const configBytes = readFileSync(configFile, 'utf8');
    const commandBytes = readFileSync(commandFile, 'utf8');
    await andBootstrap(driver, () => byCss(driver, '#reload-btn').click());
    assert.deepEqual([...new Set(await texts(driver, '.hotkey-capture-btn'))], ['Записать']);
    await byCss(driver, '.hotkey-capture-btn[data-target="hotkey"]').click();
    assert.equal(await text(driver, '.hotkey-capture-btn[data-target="hotkey"]'), 'Нажмите клавишу…');
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    assert.equal(await text(driver, '.hotkey-capture-btn[data-target="hotkey"]'), 'Записать');
    // Process lists keep their English texts; only the Remove buttons follow the language.
    assert.deepEqual(await texts(driver, '#excluded-process-list td'), ['my.tool', 'Удалить']);
    assert.equal(await text(driver, '#excluded-process-summary'), '1 selected');
    await byCss(driver, '#save-config-btn').click();
    await waitForLog(driver, 'Saving config failed: Error: Hotkey cannot be empty.');
    const [newest] = await logEntries(driver);
    assert.deepEqual(newest, { text: 'Saving config failed: Error: Hotkey cannot be empty.', failure: true });
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(readFileSync(configFile, 'utf8'), configBytes);
    assert.equal(readFileSync(commandFile, 'utf8'), commandBytes);
  });
});

describe('dictionary view', () => {
  let app;
  let dictFile;
  before(async () => {
    app = await startConsole();
    await waitForLog(app.driver, BOOTSTRAPPED);
    mkdirSync(app.quorvelDir, { recursive: true });
    dictFile = path.join(app.quorvelDir, 'dictionary_custom.json');
    writeFileSync(dictFile, JSON.stringify({ entries: [{ from: 'ab', to: 'cd' }], excluded: ['Bar'] }));
    await andBootstrap(app.driver, () => app.driver.findElement(By.id('reload-btn')).click());
    await openTab(app.driver, 'dictionary');
  });
  after(async () => { await app?.stop(); });

  test('entries typed in place and excluded terms are saved cleaned; odd characters survive', async () => {
    const { driver } = app;
    const odd = 'a<b>&"c';
    await byCss(driver, '#add-entry-btn').click();
    // The new row is on top and has the focus, so typing goes straight into its source field.
    await driver.actions().sendKeys(`  ${odd} `).perform();
    await driver.findElement(By.css('.dictionary-row[data-entry-index="0"] [data-field="to"]')).sendKeys(odd);
    await byCss(driver, '#add-entry-btn').click();
    await driver.actions().sendKeys('lonely').perform();
    await byCss(driver, '#add-entry-btn').click();
    assert.equal(await text(driver, '#dictionary-meta'), '4/4 entries shown • 1 excluded terms');

    await typeInto(driver, '#excluded-input', `  Foo ${Key.ENTER}`);
    await typeInto(driver, '#excluded-input', 'FOO');
    await byCss(driver, '#add-excluded-btn').click();
    assert.equal(await value(driver, '#excluded-input'), '');
    assert.deepEqual(await texts(driver, '#excluded-list strong'), ['foo', 'Bar']);
    assert.equal(await text(driver, '#excluded-meta'), '2/2 excluded shown');

    await typeInto(driver, '#dictionary-search', 'B C');
    assert.deepEqual(await driver.executeScript(
      `return [...document.querySelectorAll('.dictionary-row')].map((r) => r.dataset.entryIndex);`), ['3']);

    await andBootstrap(driver, () => byCss(driver, '#save-dictionary-btn').click());
    await waitForLog(driver, 'Dictionary saved with 2 entries.');
    assert.deepEqual(readJson(dictFile), {
      entries: [{ from: odd, to: odd }, { from: 'ab', to: 'cd' }],
      excluded: ['Bar', 'foo'],
    });
    assert.equal(readJson(path.join(app.quorvelDir, 'runtime_command.json')).kind, 'ReloadConfig');
    await typeInto(driver, '#dictionary-search', 'a<');
    assert.equal(await value(driver, '.dictionary-row [data-field="from"]'), odd);
    assert.equal(await value(driver, '.dictionary-row [data-field="to"]'), odd);
    assert.equal(await text(driver, '#dictionary-dirty-indicator'), 'No');
  });

  test('Remove acts on the row it sits in under a filter; Reset clears the filters and restores the draft', async () => {
    const { driver } = app;
    await typeInto(driver, '#excluded-search', 'BA');
    await byCss(driver, '#excluded-list [data-term-index="0"] button').click();
    assert.equal(await text(driver, '#excluded-list'), 'No terms match the current filter.');
    assert.equal(await text(driver, '#excluded-meta'), '0/1 excluded shown');
    await typeInto(driver, '#dictionary-search', 'cd');
    await byCss(driver, '.dictionary-row[data-entry-index="1"] button').click();
    assert.equal(await text(driver, '#dictionary-list'), 'No entries match the current filter.');
    assert.equal(await text(driver, '#dictionary-meta'), '0/1 entries shown • 1 excluded terms');
    assert.equal(await text(driver, '#dictionary-dirty-indicator'), 'Yes');

    await typeInto(driver, '#excluded-input', 'pending');
    await byCss(driver, '#reset-dictionary-btn').click();
    await waitForLog(driver, 'Dictionary draft reset to the last saved state.');
    assert.deepEqual(await Promise.all(['#dictionary-search', '#excluded-search', '#excluded-input'].map((css) => value(driver, css))),
      ['', '', '']);
    assert.equal(await text(driver, '#dictionary-meta'), '2/2 entries shown • 2 excluded terms');
    assert.deepEqual(await texts(driver, '#excluded-list strong'), ['foo', 'Bar']);
    assert.equal(await text(driver, '#dictionary-dirty-indicator'), 'No');
  });

  test('a failing save logs the host text and leaves the file whole', async (t) => {
    const { driver, quorvelDir } = app;
    const before = readFileSync(dictFile, 'utf8');
    const commandFile = path.join(quorvelDir, 'runtime_command.json');
    const commandBefore = readFileSync(commandFile, 'utf8');
    await typeInto(driver, '#dictionary-search', ' '); // a blank filter is no filter
    await byCss(driver, '#add-entry-btn').click();
    await driver.actions().sendKeys('x').perform();
    await driver.findElement(By.css('.dictionary-row[data-entry-index="0"] [data-field="to"]')).sendKeys('y');

    // A folder nobody may add files to and a file nobody may write, so the save can neither
    // replace the file nor write it in place. Root ignores permission bits, so then both are made
    // immutable instead; where neither works the test cannot provoke the failure.
    const probe = path.join(quorvelDir, '.probe');
    const writable = () => {
      try { writeFileSync(probe, ''); execFileSync('rm', ['-f', probe]); return true; } catch { /* refused */ }
      try { appendFileSync(dictFile, ''); return true; } catch { return false; }
    };
    let immutable = false;
    chmodSync(quorvelDir, 0o555);
    chmodSync(dictFile, 0o444);
    try {
      if (writable()) {
        try { execFileSync('chattr', ['+i', dictFile, quorvelDir], { stdio: 'ignore' }); immutable = true; } catch { /* not supported */ }
      }
      if (writable()) {
        t.skip('the shared folder cannot be made read-only here');
        return;
      }
      const host = await invoke(driver, 'save_user_dictionary', { dict: { entries: [], excluded: [] } });
      assert.equal(host.ok, false);
      assert.match(host.error, /^Config error: /);
      const logged = `Saving dictionary failed: ${host.error}`;
      await byCss(driver, '#save-dictionary-btn').click();
      await waitForLog(driver, logged);
      assert.deepEqual((await logEntries(driver))[0], { text: logged, failure: true });
      assert.equal(await text(driver, '#dictionary-dirty-indicator'), 'Yes', 'the draft is kept');
    } finally {
      if (immutable) execFileSync('chattr', ['-i', dictFile, quorvelDir]);
      chmodSync(quorvelDir, 0o755);
      chmodSync(dictFile, 0o644);
    }
    assert.equal(readFileSync(dictFile, 'utf8'), before);
    assert.equal(readFileSync(commandFile, 'utf8'), commandBefore, 'no reload requested');
    assert.deepEqual(readdirSync(quorvelDir).filter((name) => name.endsWith('.tmp')), []);
    assert.ok(existsSync(dictFile));
  });
});

test('without loaded drafts both saves send nothing and say why', async () => {
  // The first bootstrap fails on an unreadable configuration, so no draft ever exists.
  const home = mkdtempSync(path.join(tmpdir(), 'tq-e2e-views-'));
  const quorvelDir = path.join(home, 'Quorvel');
  mkdirSync(quorvelDir);
  writeFileSync(path.join(quorvelDir, 'config.json'), '{');
  const app = await startConsole({ env: { XDG_CONFIG_HOME: home, HOME: home } });
  try {
    const { driver } = app;
    await driver.wait(async () => (await logEntries(driver)).some((e) => e.text.startsWith('Bootstrap failed: ')), 10000);
    await openTab(driver, 'dictionary');
    await byCss(driver, '#add-entry-btn').click();
    assert.equal(await driver.executeScript('return document.querySelectorAll(".dictionary-row").length;'), 0);
    await byCss(driver, '#save-dictionary-btn').click();
    await waitForLog(driver, 'Saving dictionary failed: Error: No dictionary has been loaded.');
    await openTab(driver, 'settings');
    await byCss(driver, '#save-config-btn').click();
    await waitForLog(driver, 'Saving config failed: Error: No configuration has been loaded.');
    assert.deepEqual(readdirSync(quorvelDir), ['config.json']);
  } finally {
    await app.stop();
    rmSync(home, { recursive: true, force: true });
  }
});

// A long user dictionary in the console: its rows arrive over several frames, and a newer render
// drops the rows an older one still had to write.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { startConsole } from './harness.mjs';

const ENTRIES = 1000;

// Draft positions of the rows on screen, in page order.
const rowPositions = (driver) => driver.executeScript(
  `return [...document.querySelectorAll('.dictionary-row')].map((r) => Number(r.dataset.entryIndex));`);

const waitForRows = (driver, count) => driver.wait(() => driver.executeScript(
  `return document.querySelectorAll('.dictionary-row').length === ${count};`), 20000, `${count} rows`);

// Lets enough frames pass for any slice still pending to land.
const settle = (driver) => driver.executeAsyncScript(`const done = arguments[0]; let frames = 20;
  const tick = () => (--frames > 0 ? requestAnimationFrame(tick) : done()); requestAnimationFrame(tick);`);

const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);

describe('long dictionary list', () => {
  let app;
  before(async () => {
    app = await startConsole();
    mkdirSync(app.quorvelDir, { recursive: true });
    const entries = range(0, ENTRIES).map((i) => ({ from: `word${i}`, to: `slovo${i}` }));
    writeFileSync(path.join(app.quorvelDir, 'dictionary_custom.json'), JSON.stringify({ entries, excluded: [] }));
    await app.driver.executeScript(`document.querySelector('[data-tab-target="dictionary"]').click();
      document.getElementById('reload-btn').click();`);
  });
  after(async () => { await app?.stop(); });

  test('every row arrives in draft order, and a quick second filter leaves only its own rows', async () => {
    const { driver } = app;
    await waitForRows(driver, ENTRIES);
    assert.deepEqual(await rowPositions(driver), range(0, ENTRIES));

    // The first filter matches every entry, so most of its rows are still pending when the second comes.
    await driver.executeScript(`const search = document.getElementById('dictionary-search');
      for (const text of ['o', 'word2']) { search.value = text; search.dispatchEvent(new Event('input')); }`);
    await settle(driver);
    assert.deepEqual(await rowPositions(driver), [2, ...range(20, 30), ...range(200, 300)]);
    assert.equal(await driver.findElement(By.id('dictionary-meta')).getText(), '111/1000 entries shown • 0 excluded terms');
    await driver.executeScript(`const search = document.getElementById('dictionary-search');
      search.value = ''; search.dispatchEvent(new Event('input'));`);
    await waitForRows(driver, ENTRIES);
  });

  test('removing a row far down keeps the list where it was; a new entry brings it to the top', async () => {
    const { driver } = app;
    const scroll = () => driver.executeScript(`const list = document.getElementById('dictionary-list');
      return { top: list.scrollTop, bottom: list.scrollHeight - list.clientHeight };`);
    await driver.executeScript(`const list = document.getElementById('dictionary-list'); list.scrollTop = list.scrollHeight;`);
    await driver.findElement(By.css(`.dictionary-row[data-entry-index="${ENTRIES - 2}"] button`)).click();
    await waitForRows(driver, ENTRIES - 1);
    await settle(driver);
    const after = await scroll();
    assert.ok(after.top > 0 && Math.abs(after.top - after.bottom) <= 1, JSON.stringify(after));
    assert.deepEqual((await rowPositions(driver)).slice(-2), [ENTRIES - 3, ENTRIES - 2]);
    assert.equal(await driver.executeScript(
      `return document.querySelector('.dictionary-row[data-entry-index="${ENTRIES - 2}"] [data-field="from"]').value;`),
      `word${ENTRIES - 1}`);

    await driver.findElement(By.id('add-entry-btn')).click();
    await waitForRows(driver, ENTRIES);
    await settle(driver);
    assert.deepEqual(await driver.executeScript(`const field = document.activeElement;
      const [shown, box] = [field.getBoundingClientRect(), document.getElementById('dictionary-list').getBoundingClientRect()];
      return [field.dataset.field, field.closest('.dictionary-row').dataset.entryIndex,
        shown.bottom > box.top && shown.top < box.bottom];`), ['from', '0', true], 'the new row is focused and in view');
  });
});

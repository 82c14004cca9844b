// A mouse drag across page text, then Ctrl+C and a paste, as a user does it; shared by the window
// tests and the drag benchmark.
import { Key } from 'selenium-webdriver';
import { Origin } from 'selenium-webdriver/lib/input.js';
import { withTimeout } from './harness.mjs';

export { Key };

// A paste target in the page that records what a paste would insert, and inserts nothing.
export const pasteProbe = `
  let probe = document.getElementById('paste-probe');
  if (probe === null) {
    probe = document.createElement('textarea');
    probe.id = 'paste-probe';
    probe.setAttribute('style', 'position:fixed;bottom:0;left:0;width:40px;height:20px;z-index:10');
    probe.addEventListener('paste', (e) => { window.__pasted = e.clipboardData.getData('text/plain'); e.preventDefault(); });
    document.body.append(probe);
  }
  window.__pasted = null;
  probe.focus();`;

// The page's longest gap between two ticks of a 20 ms timer, from now until it is read.
const stallProbe = `clearInterval(window.__stallTimer); window.__stall = 0; window.__last = performance.now();
  window.__stallTimer = setInterval(() => { const now = performance.now();
    window.__stall = Math.max(window.__stall, now - window.__last); window.__last = now; }, 20);`;

const press = (driver, key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();

// Drags the mouse from just before the start edge of `from` (or `inset` pixels inside it) to the end
// edge of `to` (in the page's direction, or with `ownDirection` in `from`'s own: a text field reads
// in its value's, and is dragged across the text it shows), at their first and last lines, copies
// with Ctrl+C and pastes into the probe. A drag or a copy that has not ended within `limitMs` rejects. Returns the drag's
// and the copy's times in ms, the page's longest stall meanwhile and the pasted text.
export async function dragAndCopy(driver, from, to, limitMs, { inset = -6, ownDirection = false } = {}) {
  const [a, b, rtl] = await driver.executeScript(`
    const box = (css) => {
      const e = document.querySelector(css);
      const r = e.getBoundingClientRect();
      if (!arguments[2]) return [r.left, r.top, r.right, r.bottom];
      // A text field: the box its text sits in, along the middle of its line. Above or below the
      // line, in the padding, the field takes a press for the line's end.
      const s = getComputedStyle(e);
      const side = (name) => parseFloat(s['border' + name + 'Width']) + parseFloat(s['padding' + name]);
      const middle = (r.top + r.bottom) / 2;
      return [r.left + side('Left'), middle - 5, r.right - side('Right'), middle + 4];
    };
    getSelection().removeAllRanges();
    const rtl = arguments[2] ? document.querySelector(arguments[0]).matches(':dir(rtl)') : document.documentElement.dir === 'rtl';
    return [box(arguments[0]), box(arguments[1]), rtl];`, from, to, ownDirection);
  await driver.executeScript(stallProbe);
  // By default a few pixels before the first character, so that all of it is selected.
  const start = { x: Math.round(rtl ? a[2] - inset : a[0] + inset), y: Math.round(a[1] + 5) };
  const end = { x: Math.round(rtl ? b[0] + 2 : b[2] - 2), y: Math.round(b[3] - 4) };
  const began = Date.now();
  await withTimeout(driver.actions().move({ ...start, origin: Origin.VIEWPORT }).press()
    .move({ ...end, origin: Origin.VIEWPORT, duration: 200 }).release().perform(), limitMs, `the drag from ${from} to ${to}`);
  const dragMs = Date.now() - began;
  const copyBegan = Date.now();
  await withTimeout(press(driver, 'c'), limitMs, 'the copy');
  const copyMs = Date.now() - copyBegan;
  const stall = await driver.executeScript('clearInterval(window.__stallTimer); return window.__stall;');
  await driver.executeScript(pasteProbe);
  await press(driver, 'v');
  const pasted = await driver.wait(() => driver.executeScript('return window.__pasted;'), 10000, 'the paste');
  return { dragMs, copyMs, stall, pasted };
}

// Focuses the text field `css`, selects all of it with Ctrl+A, copies with Ctrl+C and pastes into the
// probe. Returns the copy's time in ms and the pasted text.
export async function copyWholeField(driver, css, limitMs) {
  await driver.executeScript('document.querySelector(arguments[0]).focus();', css);
  await press(driver, 'a');
  const began = Date.now();
  await withTimeout(press(driver, 'c'), limitMs, 'the copy');
  const copyMs = Date.now() - began;
  await driver.executeScript(pasteProbe);
  await press(driver, 'v');
  const pasted = await driver.wait(() => driver.executeScript('return window.__pasted;'), 10000, 'the paste');
  return { copyMs, pasted };
}

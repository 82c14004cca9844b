// Layout checks shared by the window tests: the console page shown again in a frame of a given width
// (the window itself cannot be narrower than 1100 px), and a probe for text that runs past its box.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { buildDir } from './harness.mjs';
import { ui_languages } from '../../web/src/i18n.js';

export const artifactsDir = path.join(buildDir, 'artifacts');
export const tabNames = ['overview', 'settings', 'dictionary', 'diagnostics'];
// Every interface language, by the name "config.json" gives it.
export const languageNames = ui_languages.map(({ name }) => name);

// The driver's screenshot waits for the page's next paint, and a page whose polls change nothing
// does not paint: while it is taken, the page's background flips between two shades no eye tells apart.
export async function saveScreenshot(target, name) {
  const driver = typeof target.getDriver === 'function' ? target.getDriver() : target;
  await driver.executeScript(`let flip = 0;
    window.__repaint = setInterval(() => { document.body.style.backgroundColor = flip++ % 2 ? '#06131d' : '#06131e'; }, 30);`);
  try {
    mkdirSync(artifactsDir, { recursive: true });
    writeFileSync(path.join(artifactsDir, name), await target.takeScreenshot(), 'base64');
  } finally {
    await driver.executeScript('clearInterval(window.__repaint); document.body.style.backgroundColor = "";');
  }
}

const bootstrapsLoaded = `return [...document.querySelectorAll('#log .log-entry')]
  .filter((e) => e.textContent.endsWith('] Bootstrap loaded from tq-ui-api.')).length;`;

// Shows the page in a `width` × `height` frame over the window, gives it the window's bridge and
// bootstraps it there. The driver is left inside the frame; returns the frame element.
export async function openFrame(driver, width, height = 940) {
  await driver.switchTo().defaultContent();
  await driver.executeScript(`
    document.getElementById('probe-frame')?.remove();
    const frame = document.createElement('iframe');
    frame.id = 'probe-frame';
    frame.src = 'index.html';
    frame.setAttribute('style', 'position:fixed;top:0;left:0;border:0;z-index:10;width:' + arguments[0] +
      'px;height:' + arguments[1] + 'px');
    document.body.append(frame);`, width, height);
  const frame = await driver.findElement(By.id('probe-frame'));
  await driver.switchTo().frame(frame);
  await driver.wait(async () => driver.executeScript('return document.readyState === "complete";'), 5000);
  await driver.executeScript('window.__TQ_IPC__ = window.parent.__TQ_IPC__;');
  await reloadPage(driver);
  return frame;
}

// Presses Reload and waits for that bootstrap to finish.
export async function reloadPage(driver) {
  const before = await driver.executeScript(bootstrapsLoaded);
  await driver.executeScript('document.getElementById("reload-btn").click();');
  await driver.wait(async () => (await driver.executeScript(bootstrapsLoaded)) > before, 15000, 'the bootstrap');
}

// Shows a tab with every collapsible section open and waits two frames.
export function showTab(driver, tab) {
  return driver.executeAsyncScript(`
    const [tab, done] = arguments;
    document.querySelector('[data-tab-target="' + tab + '"]').click();
    for (const details of document.querySelectorAll('details.collapsible')) details.open = true;
    requestAnimationFrame(() => requestAnimationFrame(() => done()));`, tab);
}

// Every shown element whose text runs past its box, as "tag#id.class: reason", for the page as it
// stands. A box overflows when its content is wider than its inside (scrollWidth against
// clientWidth) and it neither scrolls sideways by design (the tables' frames) nor cuts its text with
// an ellipsis as a value box (`cutAllowed`, a selector); a box also overflows when it sticks out of
// a parent that does not clip it. Inputs scroll their own text and are measured only as boxes.
export function overflowingBoxes(driver, cutAllowed) {
  return driver.executeScript(`
    const cutAllowed = arguments[0];
    const name = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
      (e.classList.length ? '.' + [...e.classList].join('.') : '');
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    const found = [];
    for (const e of document.body.querySelectorAll('*')) {
      if (!shown(e) || e.closest('.sr-only') || e.tagName === 'OPTION') continue;
      const style = getComputedStyle(e);
      const text = (e.textContent || e.value || '').trim().slice(0, 40);
      if (!['INPUT', 'SELECT', 'TEXTAREA', 'IFRAME'].includes(e.tagName) && e.clientWidth > 0 &&
          e.scrollWidth > e.clientWidth + 1) {
        const scrolls = style.overflowX === 'auto' || style.overflowX === 'scroll';
        const cut = !scrolls && style.overflowX !== 'visible';
        const allowed = (scrolls && e.matches('.table-wrap')) ||
          (cut && style.textOverflow === 'ellipsis' && cutAllowed !== '' && e.matches(cutAllowed));
        if (!allowed) found.push(name(e) + ': ' + e.scrollWidth + ' px of content in ' + e.clientWidth + ' px "' + text + '"');
      }
      const parent = e.parentElement;
      if (parent === document.body || ['absolute', 'fixed'].includes(style.position)) continue;
      if (getComputedStyle(parent).overflowX !== 'visible') continue;
      const [r, p] = [e.getBoundingClientRect(), parent.getBoundingClientRect()];
      if (r.width > 0 && (r.left < p.left - 1 || r.right > p.right + 1)) {
        found.push(name(e) + ': ' + Math.round(r.left) + '..' + Math.round(r.right) + ' out of its parent ' + name(parent) +
          ' ' + Math.round(p.left) + '..' + Math.round(p.right) + ' "' + text + '"');
      }
    }
    return found;`, cutAllowed);
}

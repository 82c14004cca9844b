// Shared folders for the console in each state a long-running window meets, and the check that the
// console's bootstrap accepts them.
//
//   steady   a running runtime's status that never changes
//   churning the status rewritten every 0.5 s, every field but "is_running" changing between polls
//   flapping the same, and the runtime also stopping and starting ("is_running" changes too)
//   absent   no status file: no runtime has run (the default status carries the current time)
import { mkdtempSync, mkdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { withConsole } from '../tests/e2e/harness.mjs';

export const stateNames = ['steady', 'churning', 'flapping', 'absent'];
export const stateLabels = {
  steady: 'status unchanged',
  churning: 'status rewritten every 0.5 s, every field but is_running changing',
  flapping: 'status rewritten every 0.5 s, every field changing',
  absent: 'no status file',
};

// A complete configuration, as the console writes one: the bootstrap refuses a file without "mode".
export const configText = JSON.stringify({
  mode: 'Auto', hotkey: 'Pause', confidence_threshold: 0.5, hebrew_layout: 'Si1452Classic', buffer_size: 64,
  exclusion_list: ['code.exe'], spellcheck_accepted_words: ['Straße'],
}, null, 2);

const modes = ['Auto', 'Manual', 'Both'];

// The n-th status of a churning runtime. The page polls every 2 s and the file changes every 0.5 s,
// so a poll sees every fourth text: each field is a function of n modulo 3 (4 ≡ 1), or counts, so
// that every field differs between any two polls.
export function statusText(n = 0, { backend = `engine-${n}`, flapping = false } = {}) {
  return JSON.stringify({
    is_running: !flapping || n % 3 !== 2, is_paused: n % 3 === 1, mode: modes[n % 3], backend, process_id: 4000 + n,
    updated_at_unix_ms: 1700000000123 + 1000 * n,
  });
}

function writeAtomically(file, text) {
  writeFileSync(`${file}.new`, text);
  renameSync(`${file}.new`, file);
}

// A fresh home folder whose "Quorvel" folder holds the configuration and, except for `absent`, a
// status. `churn()` rewrites the status once (only for `churning`); `remove()` deletes the folder.
export function prepareState(state, { prefix = 'tq-state-' } = {}) {
  if (!stateNames.includes(state)) throw new Error(`unknown state ${state}`);
  const home = mkdtempSync(path.join(tmpdir(), prefix));
  const shared = path.join(home, 'Quorvel');
  mkdirSync(shared, { recursive: true });
  writeFileSync(path.join(shared, 'config.json'), configText);
  const statusFile = path.join(shared, 'runtime_status.json');
  if (state !== 'absent') writeAtomically(statusFile, statusText(0));
  let n = 0;
  return {
    state,
    home,
    shared,
    churn() {
      if (state === 'churning' || state === 'flapping') {
        writeAtomically(statusFile, statusText(n += 1, { flapping: state === 'flapping' }));
      }
    },
    remove() { rmSync(home, { recursive: true, force: true }); },
  };
}

// Starts the console once under WebDriver on `home` and throws unless its bootstrap was logged as
// loaded and the Overview's cards show the configuration's mode.
export async function checkBootstrap(home, binary, env = {}) {
  const folderEnv = { XDG_CONFIG_HOME: home, HOME: home, TQ_CONSOLE_BINARY: binary, ...env };
  await withConsole({ env: folderEnv }, async ({ driver }) => {
    const seen = await driver.wait(() => driver.executeScript(`
      const log = document.getElementById('log').textContent;
      if (log.includes('Bootstrap failed')) return { failed: log };
      const card = document.querySelector('#summary-grid .summary-card strong');
      return log.includes('Bootstrap loaded from tq-ui-api.') && card ? { mode: card.textContent } : null;`), 20000);
    if (seen.failed !== undefined || seen.mode !== 'Auto') {
      throw new Error(`the console's bootstrap did not load ${home}: ${JSON.stringify(seen)}`);
    }
  });
}

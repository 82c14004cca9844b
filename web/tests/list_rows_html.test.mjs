import { test } from "node:test";
import assert from "node:assert/strict";
import { excluded_process_rows_html, accepted_word_rows_html, running_process_rows_html } from "../src/editors_html.js";
import { entry_rows_html, term_rows_html } from "../src/dictionary_html.js";

const t = (key, ...values) => (values.length ? `${key}(${values.join(",")})` : key);
const nasty = `a<b>&"c'`;
const escaped = "a&lt;b&gt;&amp;&quot;c'";

// Rows of kept positions 10 and 11, drawn from draft positions 4 and 9.
const two = [{ item: nasty, index: 4 }, { item: "b", index: 9 }];

test("rows escape stored text, carry draft positions and tell their place among the kept rows", () => {
  const cases = [
    [excluded_process_rows_html(two, 10, 12, t), "data-process-index", "remove-excluded-process", "excluded-process"],
    [accepted_word_rows_html(two, 10, 12, t), "data-word-index", "remove-accepted-word", "accepted-word"],
    [term_rows_html(two, 10, 12, t), "data-term-index", "remove-excluded", "excluded-term"],
  ];
  for (const [html, attribute, action, id] of cases) {
    // The head row is the table's first, so kept position 10 is its row 12.
    assert.equal(html,
      `<tr ${attribute}="4" aria-rowindex="12"><td><strong dir="auto" title="${escaped}" id="${id}-4">${escaped}</strong></td>` +
      `<td class="action-cell"><button type="button" class="ghost" data-action="${action}" aria-describedby="${id}-4">` +
      "btnRemove</button></td></tr>" +
      `<tr ${attribute}="9" aria-rowindex="13"><td><strong dir="auto" title="b" id="${id}-9">b</strong></td>` +
      `<td class="action-cell"><button type="button" class="ghost" data-action="${action}" aria-describedby="${id}-9">` +
      "btnRemove</button></td></tr>");
  }
  const entry = entry_rows_html([{ item: { from: nasty, to: '"' }, index: 3 }], 7, 40, 30, t);
  assert.equal(entry,
    '<div class="dictionary-row" data-entry-index="3" role="listitem" aria-posinset="8" aria-setsize="30">' +
    `<input type="text" id="entry-3-from" dir="auto" data-field="from" placeholder="placeholderFrom" value="${escaped}" />` +
    '<input type="text" id="entry-3-to" dir="auto" data-field="to" placeholder="placeholderTo" value="&quot;" />' +
    '<button type="button" class="ghost" data-action="remove-entry" aria-describedby="entry-3-from entry-3-to">btnRemove</button></div>');
});

test("a long item shows its start, with the whole of it kept for a copy", () => {
  const long = `${"x".repeat(5000)}<END>`;
  const html = term_rows_html([{ item: long, index: 0 }], 0, 1, t);
  const [, title, whole, shown] = html.match(/<strong dir="auto" title="([^"]*)" data-value="([^"]*)" id="[^"]*">([^<]*)<\/strong>/);
  assert.equal(shown, `${"x".repeat(4096)}…`);
  assert.equal(title, `${"x".repeat(1000)}…`);
  assert.equal(whole, `${"x".repeat(5000)}&lt;END&gt;`);
  // An entry's field holds only the start of a longer value too, marked as holding part of it; one
  // of exactly the bound is held whole.
  const entry = entry_rows_html([{ item: { from: long, to: "x".repeat(4096) }, index: 2 }], 0, 3, 3, t);
  assert.ok(entry.includes(`data-field="from" placeholder="placeholderFrom" data-partial value="${"x".repeat(4096)}…" />`), entry);
  assert.ok(entry.includes(`data-field="to" placeholder="placeholderTo" value="${"x".repeat(4096)}" />`), entry);
});

test("empty lists tell 'nothing stored' from 'nothing matches'", () => {
  // The settings lists' texts stay English in every language and are marked so; the dictionary's
  // are table texts.
  const english = ' lang="en" dir="ltr"';
  const cases = [
    [excluded_process_rows_html([], 0, 0, t), "No excluded processes yet.", 2, english],
    [excluded_process_rows_html([], 0, 3, t), "No processes match the current filter.", 2, english],
    [accepted_word_rows_html([], 0, 0, t), "No accepted wordforms yet.", 2, english],
    [accepted_word_rows_html([], 0, 1, t), "No wordforms match the current filter.", 2, english],
    [running_process_rows_html([], 0, 0), "No running processes loaded.", 3, english],
    [running_process_rows_html([], 0, 9), "No running processes match the current filter.", 3, english],
    [term_rows_html([], 0, 0, t), "noExcludedTerms", 2, ""],
    [term_rows_html([], 0, 2, t), "noExcludedMatch", 2, ""],
  ];
  for (const [html, text, columns, marks] of cases) {
    assert.equal(html,
      `<tr class="empty-row" aria-rowindex="2"><td class="empty-cell" colspan="${columns}"${marks}>${text}</td></tr>`);
  }
  assert.equal(entry_rows_html([], 0, 0, 0, t), '<div class="empty-state" role="listitem">noUserEntries</div>');
  assert.equal(entry_rows_html([], 0, 1, 0, t), '<div class="empty-state" role="listitem">noEntriesMatch</div>');
});

test("picker rows: added rows disabled, missing path spelled out", () => {
  const html = running_process_rows_html([
    { name: "bash.exe", path: "/usr/bin/<bash>", added: true },
    { name: "code.exe", path: "", added: false },
  ], 0, 2);
  assert.ok(html.includes('<tr data-process-name="bash.exe" aria-rowindex="2"><td><strong dir="auto" title="bash.exe">'), html);
  assert.ok(html.includes('<tr data-process-name="code.exe" aria-rowindex="3">'), html);
  assert.ok(html.includes('<span dir="auto" title="/usr/bin/&lt;bash&gt;">/usr/bin/&lt;bash&gt;</span>'), html);
  assert.ok(html.includes('data-action="add-running-process" disabled>Added</button>'), html);
  assert.ok(html.includes('<span title="" lang="en" dir="ltr">Path unavailable</span>'), html);
  assert.ok(html.includes('data-action="add-running-process">Add</button>'), html);
});

import { test } from "node:test";
import assert from "node:assert/strict";
import { excluded_process_rows_html, accepted_word_rows_html, running_process_rows_html } from "../src/editors_html.js";
import { entry_rows_html, term_rows_html } from "../src/dictionary_html.js";

const t = (key, ...values) => (values.length ? `${key}(${values.join(",")})` : key);
const nasty = `a<b>&"c'`;
const escaped = "a&lt;b&gt;&amp;&quot;c'";

test("rows escape stored text and carry draft positions", () => {
  const cases = [
    [excluded_process_rows_html([{ item: nasty, index: 4 }], 5, t), 'data-process-index="4"', "remove-excluded-process"],
    [accepted_word_rows_html([{ item: nasty, index: 2 }], 3, t), 'data-word-index="2"', "remove-accepted-word"],
    [term_rows_html([{ item: nasty, index: 7 }], 8, t), 'data-term-index="7"', "remove-excluded"],
  ];
  for (const [html, attribute, action] of cases) {
    assert.ok(html.includes(`<strong>${escaped}</strong>`), html);
    assert.ok(html.includes(attribute), html);
    assert.ok(html.includes(`data-action="${action}">btnRemove</button>`), html);
  }
  const entry = entry_rows_html([{ item: { from: nasty, to: '"' }, index: 3 }], 4, t);
  assert.ok(entry.includes('data-entry-index="3"'));
  assert.ok(entry.includes(`data-field="from" placeholder="placeholderFrom" value="${escaped}"`), entry);
  assert.ok(entry.includes('data-field="to" placeholder="placeholderTo" value="&quot;"'), entry);
});

test("empty lists tell 'nothing stored' from 'nothing matches'", () => {
  const cases = [
    [excluded_process_rows_html([], 0, t), "No excluded processes yet.", 2],
    [excluded_process_rows_html([], 3, t), "No processes match the current filter.", 2],
    [accepted_word_rows_html([], 0, t), "No accepted wordforms yet.", 2],
    [accepted_word_rows_html([], 1, t), "No wordforms match the current filter.", 2],
    [running_process_rows_html([], 0), "No running processes loaded.", 3],
    [running_process_rows_html([], 9), "No running processes match the current filter.", 3],
    [term_rows_html([], 0, t), "noExcludedTerms", 2],
    [term_rows_html([], 2, t), "noExcludedMatch", 2],
  ];
  for (const [html, text, columns] of cases) {
    assert.equal(html, `<tr class="empty-row"><td class="empty-cell" colspan="${columns}">${text}</td></tr>`);
  }
  assert.equal(entry_rows_html([], 0, t), '<div class="empty-state">noUserEntries</div>');
  assert.equal(entry_rows_html([], 1, t), '<div class="empty-state">noEntriesMatch</div>');
});

test("picker rows: added rows disabled, missing path spelled out", () => {
  const html = running_process_rows_html([
    { name: "bash.exe", path: "/usr/bin/<bash>", added: true },
    { name: "code.exe", path: "", added: false },
  ], 2);
  assert.ok(html.includes('<tr data-process-name="bash.exe">'));
  assert.ok(html.includes('<span title="/usr/bin/&lt;bash&gt;">/usr/bin/&lt;bash&gt;</span>'), html);
  assert.ok(html.includes('data-action="add-running-process" disabled>Added</button>'), html);
  assert.ok(html.includes('<span title="">Path unavailable</span>'), html);
  assert.ok(html.includes('data-action="add-running-process">Add</button>'), html);
});

import { test } from "node:test";
import assert from "node:assert/strict";
import { escape_html } from "../src/escape.js";
import { ui_state, deep_copy, same_json, ensure_config_draft, ensure_dictionary_draft } from "../src/state.js";

test("escape_html replaces & < > and the double quote, in that order, and keeps the apostrophe", () => {
  const cases = [
    ["plain", "plain"],
    ["&lt;", "&amp;lt;"],
    [`<img src=x onerror="alert('1')">&`, "&lt;img src=x onerror=&quot;alert('1')&quot;&gt;&amp;"],
    ["a&\"b", "a&amp;&quot;b"],
    [42, "42"],
    [null, "null"],
    [undefined, "undefined"],
  ];
  for (const [input, expected] of cases) assert.equal(escape_html(input), expected, String(input));
});

test("same_json compares JSON texts, so key order counts", () => {
  const cases = [
    [{ a: 1, b: [1, 2] }, { a: 1, b: [1, 2] }, true],
    [{ a: 1, b: 2 }, { b: 2, a: 1 }, false],
    [null, null, true],
    [null, { a: 1 }, false],
    [[1, "2"], [1, 2], false],
  ];
  for (const [a, b, expected] of cases) assert.equal(same_json(a, b), expected, JSON.stringify([a, b]));
});

test("deep_copy shares nothing with the original", () => {
  const original = { list: [{ from: "a", to: "b" }], flag: true };
  const copy = deep_copy(original);
  copy.list[0].from = "changed";
  assert.equal(original.list[0].from, "a");
  assert.ok(same_json(deep_copy(original), original));
});

test("the draft helpers copy the saved value only when there is no draft yet", () => {
  ui_state.originalConfig = null;
  ui_state.configDraft = null;
  ensure_config_draft();
  assert.equal(ui_state.configDraft, null);

  ui_state.originalConfig = { mode: "Auto" };
  ensure_config_draft();
  assert.deepEqual(ui_state.configDraft, { mode: "Auto" });
  assert.notEqual(ui_state.configDraft, ui_state.originalConfig);

  ui_state.configDraft.mode = "Manual";
  ensure_config_draft();
  assert.equal(ui_state.configDraft.mode, "Manual");

  ui_state.originalDictionary = { entries: [], excluded: ["x"] };
  ui_state.dictionaryDraft = null;
  ensure_dictionary_draft();
  assert.deepEqual(ui_state.dictionaryDraft, { entries: [], excluded: ["x"] });
  assert.notEqual(ui_state.dictionaryDraft.excluded, ui_state.originalDictionary.excluded);
});

import { test } from "node:test";
import assert from "node:assert/strict";
import { draft_diff } from "../src/draft_diff.js";
import { deep_copy, same_json } from "../src/state.js";

// Runs `steps` on a copy of `original`; each step changes the draft and names what it changed. After
// every step the tracker must agree with comparing the two JSON texts whole.
function check(original, steps) {
  const diff = draft_diff();
  let draft = deep_copy(original);
  assert.equal(diff.update(original, draft, undefined), false, "a fresh copy is clean");
  steps.forEach(([name, step], i) => {
    const change = step(draft);
    if (change?.replace !== undefined) draft = change.replace;
    const expected = !same_json(draft, original);
    assert.equal(diff.update(original, draft, change?.replace !== undefined ? { key: "entries" } : change), expected,
      `step ${i} (${name})`);
  });
}

const dictionary = () => ({
  entries: Array.from({ length: 6 }, (_, i) => ({ from: `f${i}`, to: `t${i}` })),
  excluded: ["a", "b"],
});

test("edits of one entry make the dictionary dirty and typing the old text back cleans it", () => {
  check(dictionary(), [
    ["type", (d) => { d.entries[3].from += "x"; return { key: "entries", item: 3 }; }],
    ["type elsewhere", (d) => { d.entries[5].to = ""; return { key: "entries", item: 5 }; }],
    ["erase", (d) => { d.entries[3].from = "f3"; return { key: "entries", item: 3 }; }],
    ["erase", (d) => { d.entries[5].to = "t5"; return { key: "entries", item: 5 }; }],
  ]);
});

test("adding and removing entries and terms; items compared again after a list regains its length", () => {
  check(dictionary(), [
    ["add", (d) => { d.entries.unshift({ from: "", to: "" }); return { key: "entries" }; }],
    ["type into the new row", (d) => { d.entries[0].from = "n"; return { key: "entries", item: 0 }; }],
    ["remove another", (d) => { d.entries.splice(4, 1); return { key: "entries" }; }],
    ["type the shifted rows back", (d) => {
      d.entries.splice(0, 1);
      d.entries.splice(3, 0, { from: "f3", to: "t3" });
      return { key: "entries" };
    }],
    ["then edit one", (d) => { d.entries[3].to = "T"; return { key: "entries", item: 3 }; }],
    ["and back", (d) => { d.entries[3].to = "t3"; return { key: "entries", item: 3 }; }],
    ["add a term", (d) => { d.excluded.push("c"); return { key: "excluded" }; }],
    ["remove it", (d) => { d.excluded.pop(); return { key: "excluded" }; }],
  ]);
});

test("settings keys, key order, new keys and values of any kind", () => {
  const config = { mode: "Auto", hotkey: "Pause", buffer_size: 64, exclusion_list: ["a.exe"], nested: { x: [1, { y: 2 }] } };
  check(config, [
    ["text", (d) => { d.hotkey = "F9"; return { key: "hotkey" }; }],
    ["text back", (d) => { d.hotkey = "Pause"; return { key: "hotkey" }; }],
    ["number as text", (d) => { d.buffer_size = "64"; return { key: "buffer_size" }; }],
    ["number back", (d) => { d.buffer_size = 64; return { key: "buffer_size" }; }],
    ["a list item", (d) => { d.exclusion_list[0] = "b.exe"; return { key: "exclusion_list", item: 0 }; }],
    ["nested", (d) => { d.nested.x[1].y = 3; return { key: "nested" }; }],
    ["nested back", (d) => { d.nested.x[1].y = 2; return { key: "nested" }; }],
    ["the list item back", (d) => { d.exclusion_list[0] = "a.exe"; return { key: "exclusion_list" }; }],
    ["a key the original lacks", (d) => { d.extra = true; return { key: "extra" }; }],
    ["gone again", (d) => { delete d.extra; return { key: "extra" }; }],
    ["same values, other key order", () => ({ replace: { hotkey: "Pause", ...config } })],
  ]);
});

test("without a hint, or with another draft or original, everything is compared", () => {
  const original = dictionary();
  const diff = draft_diff();
  const draft = deep_copy(original);
  diff.update(original, draft);
  draft.excluded.push("silent");
  assert.equal(diff.update(original, draft, null), false, "null: nothing changed");
  assert.equal(diff.update(original, draft), true);
  assert.equal(diff.update(original, deep_copy(original), { key: "excluded" }), false, "a new draft");
  assert.equal(diff.update(null, null), false);
  assert.equal(diff.update(null, draft, { key: "entries" }), true);
});

import { test } from "node:test";
import assert from "node:assert/strict";
import {
  normalize_term, entry_matches_filter, matching_entries, matching_terms, add_term_to, build_dictionary_payload,
} from "../src/dictionary_logic.js";

test("normalize_term", () => {
  for (const [text, expected] of [[" Foo ", "foo"], ["FOO", "foo"], ["\t\n", ""], ["ÉCOLE", "école"]]) {
    assert.equal(normalize_term(text), expected, text);
  }
});

test("entry filter spans both texts joined by one blank", () => {
  const cases = [
    [{ from: "ab", to: "cd" }, "b c", true], [{ from: "ab", to: "cd" }, "", true],
    [{ from: "AB", to: "cd" }, "ab", true], [{ from: "ab", to: "cd" }, "bc", false],
    [{ from: "ab", to: "cd" }, "x", false], [{ from: "ab" }, "ab", true],
  ];
  for (const [entry, filter, expected] of cases) assert.equal(entry_matches_filter(entry, filter), expected, filter);
  const kept = matching_entries([{ from: "x", to: "y" }, { from: "ab", to: "cd" }], "cd");
  assert.deepEqual(kept.map((row) => row.index), [1]);
});

test("terms: newest first with draft positions; additions normalised and unique", () => {
  const terms = ["Bar"];
  assert.equal(add_term_to(terms, "  Foo "), true);
  for (const again of ["FOO", "bar", "  "]) assert.equal(add_term_to(terms, again), false, again);
  assert.deepEqual(terms, ["Bar", "foo"]);
  assert.deepEqual(matching_terms(terms, ""), [{ item: "foo", index: 1 }, { item: "Bar", index: 0 }]);
  assert.deepEqual(matching_terms(terms, "ba"), [{ item: "Bar", index: 0 }]);
});

test("dictionary payload: trimmed complete pairs, empty terms dropped", () => {
  const draft = {
    entries: [{ from: "", to: "" }, { from: " x ", to: "y" }, { from: "a", to: "   " }, { from: "<&\"", to: "q" }, { from: " x ", to: "y" }],
    excluded: ["Bar", "", "  ", null],
  };
  const before = JSON.stringify(draft);
  assert.deepEqual(build_dictionary_payload(draft), {
    entries: [{ from: "x", to: "y" }, { from: "<&\"", to: "q" }, { from: "x", to: "y" }],
    excluded: ["Bar", "  "],
  });
  assert.equal(JSON.stringify(draft), before);
  assert.deepEqual(build_dictionary_payload({ entries: [], excluded: undefined }), { entries: [], excluded: [] });
});

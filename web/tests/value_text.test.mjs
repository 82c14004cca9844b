import { test } from "node:test";
import assert from "node:assert/strict";
import {
  bounded, value_texts, value_html, field_copy_text, whole_offset, SHOWN_CHARS, TITLE_CHARS,
} from "../src/value_text.js";

test("a value is cut to its start only past the bound, never inside a surrogate pair", () => {
  const cases = [
    ["", 3, ""],
    ["abc", 3, "abc"],
    ["abcd", 3, "abc…"],
    // U+1F600 is two code units: a cut at the second one keeps the pair out whole.
    ["ab\u{1F600}x", 3, "ab…"],
    ["a\u{1F600}x", 3, "a\u{1F600}…"],
  ];
  for (const [text, limit, expected] of cases) assert.equal(bounded(text, limit), expected, JSON.stringify(text));
});

test("a box shows up to its bound, its title up to a shorter one, and says when it holds less", () => {
  const at = (n) => "ש".repeat(n);
  assert.deepEqual(value_texts(at(10)), { text: at(10), shown: at(10), title: at(10), cut: false });
  assert.deepEqual(value_texts(at(SHOWN_CHARS)),
    { text: at(SHOWN_CHARS), shown: at(SHOWN_CHARS), title: `${at(TITLE_CHARS)}…`, cut: false });
  const long = value_texts(at(100000));
  assert.deepEqual([long.shown, long.title, long.cut], [`${at(SHOWN_CHARS)}…`, `${at(TITLE_CHARS)}…`, true]);
  assert.deepEqual(value_texts(4242), { text: "4242", shown: "4242", title: "4242", cut: false });
});

test("a value box in markup escapes the value in its text, title and kept whole value", () => {
  assert.equal(value_html("bdi", `a<b>&"c'`), `<bdi dir="auto" title="a&lt;b&gt;&amp;&quot;c'">a&lt;b&gt;&amp;&quot;c'</bdi>`);
  const html = value_html("strong", `"${"x".repeat(SHOWN_CHARS)}`, ' id="v"');
  assert.ok(html.startsWith(`<strong dir="auto" title="&quot;${"x".repeat(TITLE_CHARS - 1)}…" data-value="&quot;x`), html);
  assert.ok(html.endsWith(`x" id="v">&quot;${"x".repeat(SHOWN_CHARS - 1)}…</strong>`), html);
});

test("a copy inside a field takes the rest of a cut value once it reaches the cut mark", () => {
  const whole = "שלום 123 ".repeat(1000);
  const { shown } = value_texts(whole);
  const end = shown.length; // just past the cut mark
  const cases = [
    [0, end, whole], // Select All
    [10, end, whole.slice(10)],
    [end - 1, end, whole.slice(SHOWN_CHARS)], // the cut mark alone
    [0, end - 1, whole.slice(0, SHOWN_CHARS)], // up to the mark: what is shown
    [5, 20, whole.slice(5, 20)],
  ];
  for (const [start, stop, expected] of cases) {
    assert.equal(field_copy_text(whole, shown, start, stop), expected, `${start}..${stop}`);
  }
  // A value shown whole copies what is selected, a trailing "…" of its own included.
  assert.equal(field_copy_text("Ctrl+…", "Ctrl+…", 2, 6), "rl+…");
});

test("an offset into a shown start lies at the same place in the value, on or after the cut mark at its end", () => {
  const value = "abcdef";
  const shown = bounded(value, 3);
  assert.deepEqual([0, 2, 3, 4].map((offset) => whole_offset(offset, shown, value)), [0, 2, 3, 6]);
  assert.deepEqual([0, 3].map((offset) => whole_offset(offset, "abc", "abc")), [0, 3]);
  // A value that itself ends in the mark and is held whole keeps its offsets.
  assert.equal(whole_offset(4, "abc…", "abc…"), 4);
});

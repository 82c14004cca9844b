import { test } from "node:test";
import assert from "node:assert/strict";
import { filter_indexed, list_position } from "../src/list_rules.js";
import { normalize_process_name } from "../src/editors_lists.js";

test("filters keep draft positions", () => {
  const kept = filter_indexed(["a.exe", "Chrome.EXE", "b.exe", "chromium"], "chrom", normalize_process_name);
  assert.deepEqual(kept, [{ item: "Chrome.EXE", index: 1 }, { item: "chromium", index: 3 }]);
});

test("list_position accepts whole numbers inside the list only", () => {
  const cases = [["0", 3, 0], ["2", 3, 2], ["3", 3, -1], ["-1", 3, -1], ["1.5", 3, -1], ["", 3, -1], [undefined, 3, -1], ["x", 3, -1]];
  for (const [text, length, expected] of cases) assert.equal(list_position(text, length), expected, String(text));
});

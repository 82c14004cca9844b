import { test } from "node:test";
import assert from "node:assert/strict";
import { rows_in_view, contains, window_layout, written_positions } from "../src/list_window.js";

test("the rows in view, widened by the overscan and kept inside the list", () => {
  const cases = [
    // top, height, pitch, count, overscan → first, last
    [[0, 500, 50, 2000, 10], [0, 20]],
    [[5000, 500, 50, 2000, 10], [90, 120]],
    [[5025, 500, 50, 2000, 0], [100, 111]],
    [[99950, 500, 50, 2000, 10], [1980, 2000]], // scrolled to the end
    [[400000, 500, 50, 600, 10], [580, 600]],   // an offset from before the list became shorter
    [[-200, 500, 50, 2000, 0], [0, 10]],        // the list starts below the top of its scroll box
    [[0, 0, 50, 2000, 10], [0, 10]],            // a hidden list still writes the overscan
    [[3000, 500, 0, 2000, 10], [0, 20]],        // not measured yet
    [[0, 500, 50, 0, 10], [0, 0]],
  ];
  for (const [args, [first, last]] of cases) assert.deepEqual(rows_in_view(...args), { first, last }, String(args));
});

test("a written range holds another only when it covers both ends", () => {
  const written = { first: 10, last: 40 };
  const cases = [[{ first: 10, last: 40 }, true], [{ first: 20, last: 30 }, true],
    [{ first: 9, last: 30 }, false], [{ first: 20, last: 41 }, false]];
  for (const [wanted, expected] of cases) assert.equal(contains(written, wanted), expected, JSON.stringify(wanted));
});

test("the list's children: the written rows in order, a spacer for every run of rows not written", () => {
  const cases = [
    [[], 5, [{ spacer: 5 }]],
    [[0, 1, 2], 3, [{ row: 0 }, { row: 1 }, { row: 2 }]],
    [[3, 4], 10, [{ spacer: 3 }, { row: 3 }, { row: 4 }, { spacer: 5 }]],
    // a focused row kept far above the rows in view
    [[2, 50, 51], 100, [{ spacer: 2 }, { row: 2 }, { spacer: 47 }, { row: 50 }, { row: 51 }, { spacer: 48 }]],
  ];
  for (const [positions, count, expected] of cases) assert.deepEqual(window_layout(positions, count), expected);
});

test("the rows written: the range, the first and last rows, and the focused row with its neighbours", () => {
  const range = { first: 40, last: 45 };
  const cases = [
    // range, focused, count → positions
    [range, -1, 100, [0, 40, 41, 42, 43, 44, 99]],
    [range, 42, 100, [0, 40, 41, 42, 43, 44, 99]],
    [range, 44, 100, [0, 40, 41, 42, 43, 44, 45, 99]],       // the row after the last in view
    [range, 40, 100, [0, 39, 40, 41, 42, 43, 44, 99]],
    [range, 10, 100, [0, 9, 10, 11, 40, 41, 42, 43, 44, 99]], // scrolled far away from the focus
    [range, 0, 100, [0, 1, 40, 41, 42, 43, 44, 99]],          // no row before the first
    [range, 99, 100, [0, 40, 41, 42, 43, 44, 98, 99]],        // nor after the last
    [range, 1, 100, [0, 1, 2, 40, 41, 42, 43, 44, 99]],       // the first row written once
    [{ first: 0, last: 5 }, -1, 100, [0, 1, 2, 3, 4, 99]],    // ends inside the range written once
    [{ first: 95, last: 100 }, -1, 100, [0, 95, 96, 97, 98, 99]],
  ];
  for (const [written, focused, count, expected] of cases) {
    assert.deepEqual(written_positions(written, focused, count), expected, `${JSON.stringify(written)}, focused ${focused}`);
  }
});

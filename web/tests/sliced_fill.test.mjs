import { test } from "node:test";
import assert from "node:assert/strict";
import { slice_filler } from "../src/sliced_fill.js";

// A scheduler run by hand: `queued` holds the callbacks not yet run nor cancelled.
function manual_scheduler() {
  const queued = new Map();
  let next = 1;
  return {
    schedule: (run) => { queued.set(next, run); return next++; },
    cancel: (handle) => queued.delete(handle),
    run_all() { while (queued.size > 0) { const [handle, run] = queued.entries().next().value; queued.delete(handle); run(); } },
    queued,
  };
}

test("the first slice is written at once, the rest appended in order, and a new fill drops the old", () => {
  const clock = manual_scheduler();
  const fill = slice_filler(clock.schedule, clock.cancel, 2);
  const log = [];
  const into = (name) => [(items) => log.push([name, "write", items]), (items, last) => log.push([name, "append", items, last])];

  fill([1, 2, 3, 4, 5], ...into("a"));
  assert.deepEqual(log, [["a", "write", [1, 2]]]);
  clock.run_all();
  assert.deepEqual(log.slice(1), [["a", "append", [3, 4], false], ["a", "append", [5], true]]);

  log.length = 0;
  fill([1, 2, 3, 4, 5], ...into("b"));
  fill([], ...into("c"));
  assert.equal(clock.queued.size, 0);
  fill([7, 8], ...into("d"));
  clock.run_all();
  assert.deepEqual(log, [["b", "write", [1, 2]], ["c", "write", []], ["d", "write", [7, 8]]]);
});

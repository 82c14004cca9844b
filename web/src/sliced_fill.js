// Long lists are written in slices: the first one at once, each further one on a later turn of the
// page, so a keystroke never waits for thousands of rows. Pure: the scheduler comes in.

// A filler for one container. `schedule(run)` queues `run` for later and returns what `cancel` takes.
// Each call writes the first `slice_size` items with `write_first` (also when there are none, so the
// container is always rebuilt) and hands the rest to `append(slice, last)` slice by slice, in order;
// `last` marks the final slice. A new call drops the slices still pending from the previous one, so
// rows of an older list never land after a newer one.
export function slice_filler(schedule, cancel, slice_size) {
  let pending = null;
  const queue_from = (items, start, append) => {
    if (start >= items.length) return;
    pending = schedule(() => {
      pending = null;
      append(items.slice(start, start + slice_size), start + slice_size >= items.length);
      queue_from(items, start + slice_size, append);
    });
  };
  return (items, write_first, append) => {
    if (pending !== null) cancel(pending);
    pending = null;
    write_first(items.slice(0, slice_size));
    queue_from(items, slice_size, append);
  };
}

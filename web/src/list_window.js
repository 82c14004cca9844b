// Geometry of a long list that keeps only the rows in and near its viewport as elements. Pure:
// offsets and counts in, row positions out. Positions are places in the list kept at the last render.

// Lists of up to this many kept rows are written whole, one element per row.
export const WHOLE_LIST_ROWS = 500;

// Rows written beyond each edge of the viewport, so a scroll of a few rows needs no new ones.
export const OVERSCAN_ROWS = 10;

// The rows [first, last) that cover the viewport [top, top + height) of a list of `count` rows,
// each `pitch` pixels after the one before, widened by `overscan` rows on each side.
export function rows_in_view(top, height, pitch, count, overscan = OVERSCAN_ROWS) {
  if (count <= 0 || !(pitch > 0)) return { first: 0, last: Math.max(0, Math.min(count, 2 * overscan)) };
  // A list that has just become shorter may still report an offset past its new end.
  top = Math.max(0, Math.min(top, count * pitch - height));
  const first = Math.min(count, Math.max(0, Math.floor(top / pitch) - overscan));
  const last = Math.min(count, Math.max(first, Math.ceil((top + Math.max(0, height)) / pitch) + overscan));
  return { first, last };
}

// The rows to write, ascending: those of `range`; the first and the last row, so the focus coming in
// from the control before or after the list lands on them as in a list written whole; and the
// focused row (-1: none) with its neighbours, so Tab and Shift+Tab move from it into the row after or
// before it wherever the list is scrolled.
export function written_positions(range, focused, count) {
  const positions = [];
  for (let p = range.first; p < range.last; p += 1) positions.push(p);
  const extra = [0, count - 1];
  if (focused >= 0) extra.push(focused - 1, focused, focused + 1);
  for (const p of new Set(extra)) {
    if (p >= 0 && p < count && (p < range.first || p >= range.last)) positions.push(p);
  }
  return positions.sort((a, b) => a - b);
}

// Whether the rows written, [first, last), hold all of `wanted`.
export function contains(written, wanted) {
  return wanted.first >= written.first && wanted.last <= written.last;
}

// The children of the list in order for the rows at `positions` (ascending, distinct): each row, and
// one spacer in place of every run of rows not written, standing for `rows` of them.
export function window_layout(positions, count) {
  const layout = [];
  let next = 0;
  for (const position of positions) {
    if (position > next) layout.push({ spacer: position - next });
    layout.push({ row: position });
    next = position + 1;
  }
  if (count > next) layout.push({ spacer: count - next });
  return layout;
}

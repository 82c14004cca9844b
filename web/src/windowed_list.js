// A list container that writes every kept row while there are few, and above WHOLE_LIST_ROWS only the
// rows in and near its viewport, between spacers that stand for the rows not written, so the scroll
// area has the height of all kept rows. Rows are written from the list kept at the last render as
// the user scrolls; nothing is filtered again. A row holding the keyboard focus stays written
// wherever it is scrolled to, with the rows on either side of it, and so do the first and the last
// row, so Tab and Shift+Tab enter the list at its ends and walk the rows in order as in a list
// written whole; every other row is written afresh from its item, so edits made to the items show
// again when a row comes back. Rows must all have one height.
import { WHOLE_LIST_ROWS, rows_in_view, contains, window_layout, written_positions } from "./list_window.js";

// Until a row can be measured (the list is hidden), rows are taken to be this far apart.
const GUESSED_PITCH = 48;

// `container` holds the rows; `scroll_box` is the element that scrolls them (the container itself,
// or a box around the table that the container is the body of).
export function windowed_list(container, scroll_box = container) {
  const table_body = container.tagName === "TBODY";
  const table = table_body ? container.closest("table") : null;
  const template = document.createElement("template");
  let kept = [];
  let rows_html = () => "";
  let windowed = false;
  let written = { first: 0, last: 0 };
  const rows = new Map(); // kept position → row element, while windowed
  let pitch = GUESSED_PITCH; // from the top of one row to the top of the next
  let gap = 0;               // space between two rows (flex gap)
  let spacer_extra = 0;      // what a spacer adds to the height it is given (table cell borders)
  let measured = false;

  function make_spacer(count) {
    const spacer = document.createElement(table_body ? "tr" : "div");
    spacer.className = "list-spacer";
    spacer.setAttribute("aria-hidden", "true");
    const sized = table_body ? spacer.appendChild(document.createElement("td")) : spacer;
    if (table_body) sized.colSpan = 99; // across every column of the table
    sized.style.height = `${Math.max(0, count * pitch - gap - spacer_extra)}px`;
    return spacer;
  }

  // Where position 0 starts, in the scroll box's content coordinates.
  function list_offset() {
    if (scroll_box === container) return 0;
    const box = scroll_box.getBoundingClientRect();
    return container.getBoundingClientRect().top - box.top - scroll_box.clientTop + scroll_box.scrollTop;
  }

  function wanted_rows(overscan, scroll_top = scroll_box.scrollTop) {
    return rows_in_view(scroll_top - list_offset(), scroll_box.clientHeight, pitch, kept.length, overscan);
  }

  // The kept position of the written row that holds the focus, or -1.
  function focused_position() {
    let node = document.activeElement;
    if (node === null || !container.contains(node) || node === container) return -1;
    while (node.parentElement !== container) node = node.parentElement;
    for (const [position, row] of rows) if (row === node) return position;
    return -1;
  }

  function create_rows(positions) {
    for (let i = 0; i < positions.length;) {
      let end = i + 1;
      while (end < positions.length && positions[end] === positions[end - 1] + 1) end += 1;
      template.innerHTML = rows_html(kept.slice(positions[i], positions[end - 1] + 1), positions[i], kept.length);
      [...template.content.children].forEach((row, offset) => rows.set(positions[i + offset], row));
      i = end;
    }
  }

  // Writes the rows `range` and the focused one with its neighbours, between spacers. Rows already
  // written stay in place (a focused field that left the page would lose the focus); every other
  // child goes, the previous render's rows included, in the same step as the new ones come in, so
  // the list never stands empty in a layout and the page around it keeps its offset.
  function write(range) {
    const positions = written_positions(range, focused_position(), kept.length);
    const wanted = new Set(positions);
    for (const [position, row] of rows) if (!wanted.has(position)) rows.delete(position);
    const staying = new Set(rows.values());
    for (const child of [...container.childNodes]) if (!staying.has(child)) child.remove();
    create_rows(positions.filter((p) => !rows.has(p)));
    let cursor = container.firstChild;
    for (const part of window_layout(positions, kept.length)) {
      const node = part.spacer !== undefined ? make_spacer(part.spacer) : rows.get(part.row);
      if (node === cursor) cursor = cursor.nextSibling;
      else container.insertBefore(node, cursor);
    }
    written = range;
  }

  // Row pitch, the space between rows and what a spacer adds to the height it is given, read from
  // two written neighbours; null while the list is not laid out (hidden).
  function measure() {
    const first = rows.get(written.first);
    const second = rows.get(written.first + 1);
    if (first === undefined || second === undefined) return null;
    const [a, b] = [first.getBoundingClientRect(), second.getBoundingClientRect()];
    if (!(a.height > 0) || !(b.top - a.top > 0)) return null;
    const found = { pitch: b.top - a.top, gap: b.top - a.top - a.height, spacer_extra };
    const spacer = container.querySelector(":scope > .list-spacer");
    if (spacer !== null) {
      const given = parseFloat((table_body ? spacer.firstChild : spacer).style.height);
      if (given > 0) found.spacer_extra = spacer.getBoundingClientRect().height - given;
    }
    return found;
  }

  // Writes the rows for the viewport at `scroll_top` and leaves the scroll box there. The first time
  // the rows can be measured after the list was shown or resized, a pitch other than the one assumed
  // resizes the spacers; the view then keeps its first row, or stays at the end when it was there.
  function rewrite(scroll_top) {
    write(wanted_rows(undefined, scroll_top));
    let top = scroll_top;
    if (!measured) {
      const found = measure();
      measured = found !== null;
      if (measured && (found.pitch !== pitch || found.gap !== gap || found.spacer_extra !== spacer_extra)) {
        top = resized_rows(found, scroll_top);
      }
    }
    if (scroll_box.scrollTop !== top) scroll_box.scrollTop = top;
  }

  // Takes the measured geometry and writes the rows again with spacers of its size; returns the
  // offset that shows the rows shown at `scroll_top` before (the end, when the view was at the end).
  function resized_rows(found, scroll_top) {
    const at_end = scroll_top >= scroll_box.scrollHeight - scroll_box.clientHeight - 1;
    const offset = list_offset();
    const rows_above = Math.max(0, scroll_top - offset) / pitch;
    ({ pitch, gap, spacer_extra } = found);
    const top = Math.min(scroll_top, offset) + rows_above * pitch;
    write(wanted_rows(undefined, at_end ? Infinity : top));
    return at_end ? scroll_box.scrollHeight - scroll_box.clientHeight : top;
  }

  // Scrolled: rows are written only once those written no longer cover the viewport.
  scroll_box.addEventListener("scroll", () => {
    if (windowed && !contains(written, wanted_rows(0))) rewrite(scroll_box.scrollTop);
  }, { passive: true });
  // Shown, hidden or resized: rows are measured again once they can be.
  new ResizeObserver(() => {
    measured = false;
    if (windowed) rewrite(scroll_box.scrollTop);
  }).observe(scroll_box);
  // The focus moved to another row: its neighbours are written before the next Tab needs them.
  container.addEventListener("focusin", () => {
    const focused = windowed ? focused_position() : -1;
    if (focused >= 0 && written_positions(written, focused, kept.length).some((p) => !rows.has(p))) write(written);
  });

  return {
    // Writes the list anew from `items` (the kept items, in order). `html(run, first, count)` gives
    // the markup of a run of them starting at kept position `first` of `count`, one element each, and
    // that of the empty list for none; the rows tell assistive technology their places from these.
    // A table is told its number of rows (its head's, then the kept rows or the one empty row). The
    // list keeps its scroll offset, or with `from_start` (a new filter) shows its first rows.
    render(items, html, { from_start = false } = {}) {
      kept = items;
      rows_html = html;
      rows.clear();
      windowed = items.length > WHOLE_LIST_ROWS;
      if (table !== null) {
        const count = String((table.tHead?.rows.length ?? 0) + Math.max(1, items.length));
        if (table.getAttribute("aria-rowcount") !== count) table.setAttribute("aria-rowcount", count);
      }
      if (!windowed) {
        container.innerHTML = html(items, 0, items.length);
        if (from_start) scroll_box.scrollTop = 0;
        return;
      }
      rewrite(from_start ? 0 : scroll_box.scrollTop);
    },

    // The row of kept position `position`, scrolled into the list's view first when it is not written.
    reveal(position) {
      if (!windowed) return container.children[position] ?? null;
      if (!rows.has(position) || position < written.first || position >= written.last) {
        rewrite(list_offset() + position * pitch);
      }
      return rows.get(position) ?? null;
    },
  };
}

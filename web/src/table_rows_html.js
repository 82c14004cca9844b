// Table rows of the editable lists. Pure: values in, markup out; every value is escaped and every
// attribute value double-quoted.
import { escape_html } from "./escape.js";

export function empty_row_html(columns, text) {
  return `<tr class="empty-row"><td class="empty-cell" colspan="${columns}">${escape_html(text)}</td></tr>`;
}

// One row per kept item of a draft list: the item as stored, in bold, and its Remove button. The row
// carries the item's draft position in `rows.attribute`. Without rows, the empty row tells a list with
// nothing stored (`rows.empty`) from one whose filter matches nothing (`rows.no_match`).
export function indexed_rows_html(kept, total, rows, remove_text) {
  if (kept.length === 0) return empty_row_html(2, total === 0 ? rows.empty : rows.no_match);
  return kept.map(({ item, index }) =>
    `<tr ${rows.attribute}="${index}"><td><strong>${escape_html(item)}</strong></td>` +
    `<td class="action-cell"><button type="button" class="ghost" data-action="${rows.action}">` +
    `${escape_html(remove_text)}</button></td></tr>`).join("");
}

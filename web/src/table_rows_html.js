// Table rows of the editable lists. Pure: values in, markup out; every value is escaped and every
// attribute value double-quoted.
import { escape_html } from "./escape.js";
import { value_html } from "./value_text.js";

// Texts that stay English in every interface language are marked so, and read left to right.
export const ENGLISH = ' lang="en" dir="ltr"';

// The one row of an empty table, second after the head row. `english` marks a text kept in English.
export function empty_row_html(columns, text, english = false) {
  return `<tr class="empty-row" aria-rowindex="2"><td class="empty-cell" colspan="${columns}"${english ? ENGLISH : ""}>` +
    `${escape_html(text)}</td></tr>`;
}

// Where the row of kept position `position` stands among a table's rows for assistive technology:
// the head row is the first.
export function row_index(position) {
  return ` aria-rowindex="${position + 2}"`;
}

// One row per kept item of a draft list, `first` the kept position of the first of `kept`: the item
// as stored, in bold, and its Remove button, which a screen reader describes by the item. The row
// carries the item's draft position in `rows.attribute`. Without rows, the empty row tells a list
// with nothing stored (`rows.empty`) from one whose filter matches nothing (`rows.no_match`).
export function indexed_rows_html(kept, first, total, rows, remove_text) {
  if (kept.length === 0) return empty_row_html(2, total === 0 ? rows.empty : rows.no_match, rows.english);
  return kept.map(({ item, index }, i) => {
    const id = `${rows.id}-${index}`;
    return `<tr ${rows.attribute}="${index}"${row_index(first + i)}><td>${value_html("strong", item, ` id="${id}"`)}</td>` +
      `<td class="action-cell"><button type="button" class="ghost" data-action="${rows.action}" aria-describedby="${id}">` +
      `${escape_html(remove_text)}</button></td></tr>`;
  }).join("");
}

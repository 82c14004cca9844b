// Rows of the three settings list editors. Pure: values and the text lookup in, markup out;
// every value is escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";

export function empty_row_html(columns, text) {
  return `<tr class="empty-row"><td class="empty-cell" colspan="${columns}">${escape_html(text)}</td></tr>`;
}

// One row per kept item of a draft list; the row carries the item's draft position.
function indexed_rows_html(kept, index_attribute, action, remove_text) {
  return kept.map(({ item, index }) =>
    `<tr ${index_attribute}="${index}"><td><strong>${escape_html(item)}</strong></td>` +
    `<td class="action-cell"><button type="button" class="ghost" data-action="${action}">` +
    `${escape_html(remove_text)}</button></td></tr>`).join("");
}

export function excluded_process_rows_html(kept, total, t) {
  if (kept.length === 0) {
    return empty_row_html(2, total === 0 ? "No excluded processes yet." : "No processes match the current filter.");
  }
  return indexed_rows_html(kept, "data-process-index", "remove-excluded-process", t("btnRemove"));
}

export function accepted_word_rows_html(kept, total, t) {
  if (kept.length === 0) {
    return empty_row_html(2, total === 0 ? "No accepted wordforms yet." : "No wordforms match the current filter.");
  }
  return indexed_rows_html(kept, "data-word-index", "remove-accepted-word", t("btnRemove"));
}

export function running_process_rows_html(rows, loaded) {
  if (rows.length === 0) {
    return empty_row_html(3, loaded === 0 ? "No running processes loaded." : "No running processes match the current filter.");
  }
  return rows.map(({ name, path, added }) =>
    `<tr data-process-name="${escape_html(name)}"><td><strong>${escape_html(name)}</strong></td>` +
    `<td class="path-cell"><span title="${escape_html(path)}">${escape_html(path === "" ? "Path unavailable" : path)}</span></td>` +
    `<td class="action-cell"><button type="button" class="ghost" data-action="add-running-process"` +
    `${added ? " disabled>Added" : ">Add"}</button></td></tr>`).join("");
}

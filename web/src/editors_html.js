// Rows of the three settings list editors. Pure: values and the text lookup in, markup out;
// every value is escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";
import { empty_row_html, indexed_rows_html } from "./table_rows_html.js";

const EXCLUDED_PROCESS_ROWS = {
  attribute: "data-process-index", action: "remove-excluded-process",
  empty: "No excluded processes yet.", no_match: "No processes match the current filter.",
};

const ACCEPTED_WORD_ROWS = {
  attribute: "data-word-index", action: "remove-accepted-word",
  empty: "No accepted wordforms yet.", no_match: "No wordforms match the current filter.",
};

export function excluded_process_rows_html(kept, total, t) {
  return indexed_rows_html(kept, total, EXCLUDED_PROCESS_ROWS, t("btnRemove"));
}

export function accepted_word_rows_html(kept, total, t) {
  return indexed_rows_html(kept, total, ACCEPTED_WORD_ROWS, t("btnRemove"));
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

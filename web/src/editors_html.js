// Rows of the three settings list editors. Pure: values and the text lookup in, markup out;
// every value is escaped and every attribute value double-quoted. Their texts stay English in every
// interface language, except the Remove buttons.
import { escape_html } from "./escape.js";
import { value_html } from "./value_text.js";
import { ENGLISH, empty_row_html, indexed_rows_html, row_index } from "./table_rows_html.js";

const EXCLUDED_PROCESS_ROWS = {
  attribute: "data-process-index", action: "remove-excluded-process", id: "excluded-process", english: true,
  empty: "No excluded processes yet.", no_match: "No processes match the current filter.",
};

const ACCEPTED_WORD_ROWS = {
  attribute: "data-word-index", action: "remove-accepted-word", id: "accepted-word", english: true,
  empty: "No accepted wordforms yet.", no_match: "No wordforms match the current filter.",
};

// `first` is the kept position of the first of `kept`, `total` the length of the draft list.
export function excluded_process_rows_html(kept, first, total, t) {
  return indexed_rows_html(kept, first, total, EXCLUDED_PROCESS_ROWS, t("btnRemove"));
}

export function accepted_word_rows_html(kept, first, total, t) {
  return indexed_rows_html(kept, first, total, ACCEPTED_WORD_ROWS, t("btnRemove"));
}

// A process without a path says so, in English, and has no title.
export function running_process_rows_html(rows, first, loaded) {
  if (rows.length === 0) {
    return empty_row_html(3, loaded === 0 ? "No running processes loaded." : "No running processes match the current filter.", true);
  }
  return rows.map(({ name, path, added }, i) =>
    `<tr data-process-name="${escape_html(name)}"${row_index(first + i)}><td>${value_html("strong", name)}</td>` +
    `<td class="path-cell">${path === "" ? `<span title=""${ENGLISH}>Path unavailable</span>` : value_html("span", path)}</td>` +
    `<td class="action-cell"><button type="button" class="ghost" data-action="add-running-process"` +
    `${added ? " disabled>Added" : ">Add"}</button></td></tr>`).join("");
}

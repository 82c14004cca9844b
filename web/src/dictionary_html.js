// Rows of the Dictionary view. Pure: values and the text lookup in, markup out; every value is
// escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";
import { indexed_rows_html } from "./table_rows_html.js";

export function entry_rows_html(kept, total, t) {
  if (kept.length === 0) {
    return `<div class="empty-state">${escape_html(total === 0 ? t("noUserEntries") : t("noEntriesMatch"))}</div>`;
  }
  const from_placeholder = escape_html(t("placeholderFrom"));
  const to_placeholder = escape_html(t("placeholderTo"));
  const remove = escape_html(t("btnRemove"));
  return kept.map(({ item: entry, index }) =>
    `<div class="dictionary-row" data-entry-index="${index}">` +
    `<input type="text" data-field="from" placeholder="${from_placeholder}" value="${escape_html(entry?.from ?? "")}" />` +
    `<input type="text" data-field="to" placeholder="${to_placeholder}" value="${escape_html(entry?.to ?? "")}" />` +
    `<button type="button" class="ghost" data-action="remove-entry">${remove}</button></div>`).join("");
}

export function term_rows_html(kept, total, t) {
  const rows = {
    attribute: "data-term-index", action: "remove-excluded", empty: t("noExcludedTerms"), no_match: t("noExcludedMatch"),
  };
  return indexed_rows_html(kept, total, rows, t("btnRemove"));
}

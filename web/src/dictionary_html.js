// Rows of the Dictionary view. Pure: values and the text lookup in, markup out; every value is
// escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";
import { indexed_rows_html } from "./table_rows_html.js";

// `first` is the kept position of the first of `kept`, `total` the number of entries, `shown` the
// number of kept entries: each row tells a screen reader its place among them, and its Remove
// button is described by the entry's two fields.
export function entry_rows_html(kept, first, total, shown, t) {
  if (kept.length === 0) {
    return `<div class="empty-state" role="listitem">${escape_html(total === 0 ? t("noUserEntries") : t("noEntriesMatch"))}</div>`;
  }
  const from_placeholder = escape_html(t("placeholderFrom"));
  const to_placeholder = escape_html(t("placeholderTo"));
  const remove = escape_html(t("btnRemove"));
  return kept.map(({ item: entry, index }, i) =>
    `<div class="dictionary-row" data-entry-index="${index}" role="listitem" aria-posinset="${first + i + 1}" aria-setsize="${shown}">` +
    `<input type="text" id="entry-${index}-from" dir="auto" data-field="from" placeholder="${from_placeholder}" value="${escape_html(entry?.from ?? "")}" />` +
    `<input type="text" id="entry-${index}-to" dir="auto" data-field="to" placeholder="${to_placeholder}" value="${escape_html(entry?.to ?? "")}" />` +
    `<button type="button" class="ghost" data-action="remove-entry" aria-describedby="entry-${index}-from entry-${index}-to">` +
    `${remove}</button></div>`).join("");
}

export function term_rows_html(kept, first, total, t) {
  const rows = {
    attribute: "data-term-index", action: "remove-excluded", id: "excluded-term",
    empty: t("noExcludedTerms"), no_match: t("noExcludedMatch"),
  };
  return indexed_rows_html(kept, first, total, rows, t("btnRemove"));
}

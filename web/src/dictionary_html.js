// Rows of the Dictionary view. Pure: values and the text lookup in, markup out; every value is
// escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";
import { indexed_rows_html } from "./table_rows_html.js";
import { bounded, SHOWN_CHARS } from "./value_text.js";

// An entry's text field: a long value shows its start and the cut mark, and the field is marked
// `data-partial` until an edit puts the whole value in (see entry_fields.js).
function entry_field_html(index, field, placeholder, value) {
  const text = String(value ?? "");
  const shown = bounded(text, SHOWN_CHARS);
  const partial = shown === text ? "" : " data-partial";
  return `<input type="text" id="entry-${index}-${field}" dir="auto" data-field="${field}" placeholder="${placeholder}"` +
    `${partial} value="${escape_html(shown)}" />`;
}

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
    entry_field_html(index, "from", from_placeholder, entry?.from) +
    entry_field_html(index, "to", to_placeholder, entry?.to) +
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

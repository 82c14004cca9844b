// Rows of the Dictionary view. Pure: values and the text lookup in, markup out; every value is
// escaped and every attribute value double-quoted.
import { escape_html } from "./escape.js";

export function entry_rows_html(kept, total, t) {
  if (kept.length === 0) {
    return `<div class="empty-state">${escape_html(total === 0 ? t("noUserEntries") : t("noEntriesMatch"))}</div>`;
  }
  const from_placeholder = escape_html(t("placeholderFrom"));
  const to_placeholder = escape_html(t("placeholderTo"));
  const remove = escape_html(t("btnRemove"));
  return kept.map(({ entry, index }) =>
    `<div class="dictionary-row" data-entry-index="${index}">` +
    `<input type="text" data-field="from" placeholder="${from_placeholder}" value="${escape_html(entry?.from ?? "")}" />` +
    `<input type="text" data-field="to" placeholder="${to_placeholder}" value="${escape_html(entry?.to ?? "")}" />` +
    `<button type="button" class="ghost" data-action="remove-entry">${remove}</button></div>`).join("");
}

export function term_rows_html(kept, total, t) {
  if (kept.length === 0) {
    const text = total === 0 ? t("noExcludedTerms") : t("noExcludedMatch");
    return `<tr class="empty-row"><td class="empty-cell" colspan="2">${escape_html(text)}</td></tr>`;
  }
  const remove = escape_html(t("btnRemove"));
  return kept.map(({ term, index }) =>
    `<tr data-term-index="${index}"><td><strong>${escape_html(term)}</strong></td>` +
    `<td class="action-cell"><button type="button" class="ghost" data-action="remove-excluded">${remove}</button></td></tr>`)
    .join("");
}

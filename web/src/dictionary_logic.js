// Filters and the save payload of the user dictionary. Pure: values in, values out.
import { trim_lower, filter_indexed, add_normalized } from "./list_rules.js";

export const normalize_term = trim_lower;

// The two texts of an entry joined by one blank, so a filter may span both.
function entry_search_text(entry) {
  return `${entry?.from ?? ""} ${entry?.to ?? ""}`.toLowerCase();
}

// The filter is stored lower-cased.
export function entry_matches_filter(entry, filter) {
  return !filter || entry_search_text(entry).includes(filter);
}

export function matching_entries(entries, filter) {
  return filter_indexed(entries, filter, entry_search_text);
}

// Terms with their draft positions, newest first.
export function matching_terms(terms, filter) {
  return filter_indexed(terms, filter, normalize_term).reverse();
}

// Appends a term in normalised form unless an equal one is stored; returns whether it did.
export function add_term_to(terms, text) {
  return add_normalized(terms, text, normalize_term);
}

// Pairs trimmed and kept only when both sides hold text; terms sent as stored, minus empty ones.
export function build_dictionary_payload(draft) {
  const entries = [];
  for (const entry of Array.isArray(draft.entries) ? draft.entries : []) {
    const from = String(entry?.from ?? "").trim();
    const to = String(entry?.to ?? "").trim();
    if (from !== "" && to !== "") entries.push({ from, to });
  }
  const excluded = (Array.isArray(draft.excluded) ? draft.excluded : [])
    .filter((term) => term !== "" && term !== null && term !== undefined);
  return { entries, excluded };
}

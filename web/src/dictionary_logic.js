// Filters and the save payload of the user dictionary. Pure: values in, values out.

export function normalize_term(text) {
  return String(text ?? "").trim().toLowerCase();
}

// The filter is stored lower-cased; it may span both texts, which are joined by one blank.
export function entry_matches_filter(entry, filter) {
  if (!filter) return true;
  return `${entry?.from ?? ""} ${entry?.to ?? ""}`.toLowerCase().includes(filter);
}

export function matching_entries(entries, filter) {
  const kept = [];
  entries.forEach((entry, index) => {
    if (entry_matches_filter(entry, filter)) kept.push({ entry, index });
  });
  return kept;
}

// Terms with their draft positions, newest first.
export function matching_terms(terms, filter) {
  const kept = [];
  terms.forEach((term, index) => {
    if (filter === "" || normalize_term(term).includes(filter)) kept.push({ term, index });
  });
  return kept.reverse();
}

// Appends a term in normalised form unless an equal one is stored; returns whether it did.
export function add_term_to(terms, text) {
  const term = normalize_term(text);
  if (term === "") return false;
  if (terms.some((stored) => normalize_term(stored) === term)) return false;
  terms.push(term);
  return true;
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

// Rules shared by every editable list of the page. Pure: values in, values out.

// Trimmed of white space at both ends, then lower-cased: how wordforms, terms and filter texts compare.
export function trim_lower(text) {
  return String(text ?? "").trim().toLowerCase();
}

// Items of a draft list with their draft positions, kept when the filter is empty or the item's
// search text contains it. Rows carry these positions, so filtering never changes what a row acts on.
export function filter_indexed(list, filter, search_text) {
  const kept = [];
  list.forEach((item, index) => {
    if (!filter || search_text(item).includes(filter)) kept.push({ item, index });
  });
  return kept;
}

// Whole-number position inside a list of the given length, or -1.
export function list_position(text, length) {
  if (!/^\d+$/.test(String(text ?? ""))) return -1;
  const position = Number(text);
  return position < length ? position : -1;
}

// Appends the text in normalised form unless it is blank or a stored item has the same normalised
// form; stored items keep their own letters. Returns whether the list changed.
export function add_normalized(list, text, normalize) {
  const value = normalize(text);
  if (value === "") return false;
  if (list.some((stored) => normalize(stored) === value)) return false;
  list.push(value);
  return true;
}

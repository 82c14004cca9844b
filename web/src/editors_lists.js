// Name rules and filters of the process-exclusion list, the running-process picker and
// the accepted-wordform list. Pure: values in, values out.

export const RUNNING_PROCESS_ROW_CAP = 120;

// Trimmed, lower-cased; a bare name gets ".exe" so "Chrome" and "chrome.exe" are one entry.
// A name with a full stop anywhere keeps its own ending.
export function normalize_process_name(text) {
  const name = String(text ?? "").trim().toLowerCase();
  if (name === "") return "";
  return name.includes(".") ? name : `${name}.exe`;
}

export function normalize_accepted_word(text) {
  return String(text ?? "").trim().toLowerCase();
}

// Items of a draft list with their draft positions, kept when the filter is empty or the
// normalised item contains it.
export function filter_indexed(list, filter, normalize) {
  const kept = [];
  list.forEach((item, index) => {
    if (filter === "" || normalize(item).includes(filter)) kept.push({ item, index });
  });
  return kept;
}

// Adds a process name to the list in place. Only a name that is new by its normalised form
// is added, and then the whole list is re-sorted; returns whether the list changed.
export function add_process_name(list, text, compare = new Intl.Collator().compare) {
  const name = normalize_process_name(text);
  if (name === "") return false;
  if (list.some((stored) => normalize_process_name(stored) === name)) return false;
  list.push(name);
  list.sort(compare);
  return true;
}

// Appends a wordform unless one with the same normalised form is stored; never sorts.
export function add_accepted_word_to(list, text) {
  const word = normalize_accepted_word(text);
  if (word === "") return false;
  if (list.some((stored) => normalize_accepted_word(stored) === word)) return false;
  list.push(word);
  return true;
}

// Picker rows: processes in the host's order whose normalised name is not empty and whose
// "name path" text contains the filter, at most RUNNING_PROCESS_ROW_CAP of them.
export function running_process_rows(processes, filter, exclusion_list) {
  const excluded = new Set(exclusion_list.map(normalize_process_name));
  const rows = [];
  for (const process of processes) {
    if (rows.length === RUNNING_PROCESS_ROW_CAP) break;
    const name = normalize_process_name(process?.name ?? "");
    if (name === "") continue;
    const path = process.path ?? "";
    if (filter !== "" && !`${name} ${String(path).toLowerCase()}`.includes(filter)) continue;
    rows.push({ name, path: path === null ? "" : String(path), added: excluded.has(name) });
  }
  return rows;
}

// Whole-number position inside a list of the given length, or -1.
export function list_position(text, length) {
  if (!/^\d+$/.test(String(text ?? ""))) return -1;
  const position = Number(text);
  return position < length ? position : -1;
}

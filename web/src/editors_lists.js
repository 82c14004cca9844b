// Name rules and filters of the process-exclusion list, the running-process picker and
// the accepted-wordform list. Pure: values in, values out.
import { trim_lower, add_normalized } from "./list_rules.js";

export const RUNNING_PROCESS_ROW_CAP = 120;

// Trimmed, lower-cased; a bare name gets ".exe" so "Chrome" and "chrome.exe" are one entry.
// A name with a full stop anywhere keeps its own ending.
export function normalize_process_name(text) {
  const name = trim_lower(text);
  if (name === "") return "";
  return name.includes(".") ? name : `${name}.exe`;
}

export const normalize_accepted_word = trim_lower;

// Adds a process name to the list in place. Only a name that is new by its normalised form
// is added, and then the whole list is re-sorted; returns whether the list changed.
export function add_process_name(list, text, compare = new Intl.Collator().compare) {
  if (!add_normalized(list, text, normalize_process_name)) return false;
  list.sort(compare);
  return true;
}

// Appends a wordform unless one with the same normalised form is stored; never sorts.
export function add_accepted_word_to(list, text) {
  return add_normalized(list, text, normalize_accepted_word);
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
    const path = String(process.path ?? "");
    if (filter !== "" && !`${name} ${path.toLowerCase()}`.includes(filter)) continue;
    rows.push({ name, path, added: excluded.has(name) });
  }
  return rows;
}

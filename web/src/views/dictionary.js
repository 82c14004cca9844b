// Dictionary view: the user's replacement pairs and the excluded base terms, edited on the
// dictionary draft and sent only by "Save Dictionary".
import { ui_state, deep_copy, ensure_dictionary_draft, draft_list } from "../state.js";
import { invoke_command } from "../bridge.js";
import { tr } from "../i18n.js";
import { activity_log } from "../activity_log.js";
import { refresh_dirty_flags } from "../dirty_flags.js";
import { bootstrap } from "../shell.js";
import {
  normalize_term, entry_matches_filter, matching_entries, matching_terms, add_term_to, build_dictionary_payload,
} from "../dictionary_logic.js";
import { list_position } from "../list_rules.js";
import { remove_clicked_item, add_from_field, on_enter, on_filter } from "./list_editing.js";
import { entry_rows_html, term_rows_html } from "../dictionary_html.js";
import { slice_filler } from "../sliced_fill.js";

const by_id = (id) => document.getElementById(id);

function draft_dictionary_list(key) {
  ensure_dictionary_draft();
  return draft_list(ui_state.dictionaryDraft, key);
}

// The draft's entries; empty without a draft, so nothing can be edited then.
const draft_entries = () => draft_dictionary_list("entries");
export const draft_excluded_terms = () => draft_dictionary_list("excluded");

export function update_dictionary_meta() {
  const entries = draft_entries();
  const shown = entries.filter((entry) => entry_matches_filter(entry, ui_state.dictionarySearch)).length;
  by_id("dictionary-meta").textContent = tr("entriesShown", shown, entries.length, draft_excluded_terms().length);
}

export function render_excluded_terms() {
  const terms = draft_excluded_terms();
  const kept = matching_terms(terms, ui_state.excludedSearch);
  by_id("excluded-list").innerHTML = term_rows_html(kept, terms.length, tr);
  by_id("excluded-meta").textContent = tr("excludedShownTpl", kept.length, terms.length);
}

// Rows past the first slice follow in later tasks, so keys and clicks are handled in between; a new
// render drops the ones still pending. Timers, unlike frames, go on while the window is hidden.
const ENTRY_SLICE = 100;
const fill_entry_list = slice_filler((run) => setTimeout(run, 0), (id) => clearTimeout(id), ENTRY_SLICE);

// A rebuild written at once keeps the list's scroll offset; with the rows arriving in slices the
// offset is put back once they reach it again (or the list is complete), unless the list was
// scrolled since, by the user or by focusing a row.
function fill_keeping_offset(list, kept, rows_html) {
  let offset = list.scrollTop;
  let settled = 0;
  fill_entry_list(kept, (first) => {
    list.innerHTML = rows_html(first);
    if (offset > 0) settled = list.scrollTop;
  }, (more, last) => {
    if (list.scrollTop !== settled) offset = 0;
    list.insertAdjacentHTML("beforeend", rows_html(more));
    if (offset > 0 && (last || list.scrollHeight - list.clientHeight >= offset)) {
      list.scrollTop = offset;
      offset = 0;
    }
  });
}

export function render_dictionary_entries() {
  const entries = draft_entries();
  const kept = matching_entries(entries, ui_state.dictionarySearch);
  fill_keeping_offset(by_id("dictionary-list"), kept, (slice) => entry_rows_html(slice, entries.length, tr));
  render_excluded_terms();
  update_dictionary_meta();
}

export function add_dictionary_entry() {
  ensure_dictionary_draft();
  if (ui_state.dictionaryDraft === null) return;
  draft_entries().unshift({ from: "", to: "" });
  render_dictionary_entries();
  refresh_dirty_flags();
  // Hidden while a filter is active: the empty pair matches nothing, so no row takes the focus.
  by_id("dictionary-list").querySelector('.dictionary-row[data-entry-index="0"] [data-field="from"]')?.focus();
}

const ENTRY_FIELDS = ["from", "to"];

// Typing changes the entry in place; the list is not rebuilt, so focus and caret stay.
export function edit_dictionary_entry(event) {
  const field = event.target;
  if (!(field instanceof HTMLInputElement) || !ENTRY_FIELDS.includes(field.dataset.field)) return;
  const row = field.closest(".dictionary-row");
  if (row === null) return;
  const entries = draft_entries();
  const position = list_position(row.dataset.entryIndex, entries.length);
  if (position >= 0 && entries[position] !== null && typeof entries[position] === "object") {
    entries[position][field.dataset.field] = field.value;
  }
  update_dictionary_meta();
  refresh_dirty_flags();
}

export function remove_dictionary_entry(event) {
  if (!remove_clicked_item(event, "remove-entry", "data-entry-index", draft_entries)) return;
  render_dictionary_entries();
  refresh_dirty_flags();
}

function excluded_terms_changed() {
  render_excluded_terms();
  update_dictionary_meta();
  refresh_dirty_flags();
}

export function add_excluded_term() {
  if (add_from_field(by_id("excluded-input"), normalize_term, add_term_to, draft_excluded_terms)) {
    excluded_terms_changed();
  }
}

export function remove_excluded_term(event) {
  if (remove_clicked_item(event, "remove-excluded", "data-term-index", draft_excluded_terms)) excluded_terms_changed();
}

export async function save_dictionary() {
  ensure_dictionary_draft();
  let count;
  try {
    if (ui_state.dictionaryDraft === null) throw new Error("No dictionary has been loaded.");
    const payload = build_dictionary_payload(ui_state.dictionaryDraft);
    count = payload.entries.length;
    await invoke_command("save_user_dictionary", { dict: payload });
    await invoke_command("reload_runtime_config");
  } catch (error) {
    activity_log(`Saving dictionary failed: ${error}`, true);
    return;
  }
  activity_log(`Dictionary saved with ${count} entries.`);
  await bootstrap();
}

export function reset_dictionary_draft() {
  if (ui_state.originalDictionary === null) return;
  ui_state.dictionaryDraft = deep_copy(ui_state.originalDictionary);
  for (const id of ["dictionary-search", "excluded-search", "excluded-input"]) by_id(id).value = "";
  ui_state.dictionarySearch = "";
  ui_state.excludedSearch = "";
  render_dictionary_entries();
  refresh_dirty_flags();
  activity_log("Dictionary draft reset to the last saved state.");
}

export function attach_dictionary_handlers() {
  by_id("add-entry-btn").addEventListener("click", add_dictionary_entry);
  by_id("save-dictionary-btn").addEventListener("click", () => save_dictionary());
  by_id("reset-dictionary-btn").addEventListener("click", reset_dictionary_draft);
  on_filter("dictionary-search", "dictionarySearch", render_dictionary_entries);
  const list = by_id("dictionary-list");
  list.addEventListener("input", edit_dictionary_entry);
  list.addEventListener("change", edit_dictionary_entry);
  list.addEventListener("click", remove_dictionary_entry);
  on_filter("excluded-search", "excludedSearch", render_excluded_terms);
  by_id("add-excluded-btn").addEventListener("click", add_excluded_term);
  on_enter("excluded-input", add_excluded_term);
  by_id("excluded-list").addEventListener("click", remove_excluded_term);
}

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
import { windowed_list } from "../windowed_list.js";
import { attach_entry_fields, shows_part } from "../entry_fields.js";

const by_id = (id) => document.getElementById(id);

function draft_dictionary_list(key) {
  ensure_dictionary_draft();
  return draft_list(ui_state.dictionaryDraft, key);
}

// The draft's entries; empty without a draft, so nothing can be edited then.
const draft_entries = () => draft_dictionary_list("entries");
export const draft_excluded_terms = () => draft_dictionary_list("excluded");

// The entry filter's verdict for each draft position as of the last render, kept exact through
// edits, so the count line costs nothing per keystroke whatever the size of the dictionary.
let entry_matches = { entries: null, length: 0, filter: "", flags: new Uint8Array(0), count: 0 };

function remember_matches(entries, kept) {
  const flags = new Uint8Array(entries.length);
  for (const { index } of kept) flags[index] = 1;
  entry_matches = { entries, length: entries.length, filter: ui_state.dictionarySearch, flags, count: kept.length };
}

// Whether the kept verdicts are those of `entries` as they stand: the same list, of the same length,
// under the same filter.
function matches_hold(entries) {
  const known = entry_matches;
  return known.entries === entries && known.length === entries.length && known.filter === ui_state.dictionarySearch;
}

function matching_count(entries) {
  if (!matches_hold(entries)) remember_matches(entries, matching_entries(entries, ui_state.dictionarySearch));
  return entry_matches.count;
}

function entry_edited(entries, position) {
  if (!matches_hold(entries)) return;
  const known = entry_matches;
  const now = entry_matches_filter(entries[position], known.filter) ? 1 : 0;
  known.count += now - known.flags[position];
  known.flags[position] = now;
}

export function update_dictionary_meta() {
  const entries = draft_entries();
  by_id("dictionary-meta").textContent = tr("entriesShown", matching_count(entries), entries.length,
    draft_excluded_terms().length);
}

// Long lists write only the rows near their viewport; see windowed_list.
let entry_list = null;
let term_list = null;
const entry_rows = () => (entry_list ??= windowed_list(by_id("dictionary-list")));
const term_rows = () => (term_list ??= windowed_list(by_id("excluded-list"), by_id("excluded-list").closest(".table-wrap")));
let kept_entries = [];

export function render_excluded_terms(options) {
  const terms = draft_excluded_terms();
  const kept = matching_terms(terms, ui_state.excludedSearch);
  term_rows().render(kept, (run, first) => term_rows_html(run, first, terms.length, tr), options);
  by_id("excluded-meta").textContent = tr("excludedShownTpl", kept.length, terms.length);
}

// `options` as for windowed_list's render, for the entry list; the terms table keeps its offset.
export function render_dictionary_entries(options) {
  const entries = draft_entries();
  kept_entries = matching_entries(entries, ui_state.dictionarySearch);
  remember_matches(entries, kept_entries);
  entry_rows().render(kept_entries, (run, first, shown) => entry_rows_html(run, first, entries.length, shown, tr), options);
  render_excluded_terms();
  update_dictionary_meta();
}

export function add_dictionary_entry() {
  ensure_dictionary_draft();
  if (ui_state.dictionaryDraft === null) return;
  draft_entries().unshift({ from: "", to: "" });
  render_dictionary_entries();
  refresh_dirty_flags({ dictionary: "entries" });
  // Hidden while a filter is active: the empty pair matches nothing, so no row takes the focus.
  if (kept_entries[0]?.index === 0) entry_rows().reveal(0)?.querySelector('[data-field="from"]')?.focus();
}

const ENTRY_FIELDS = ["from", "to"];

// The draft position of the entry whose field `field` is, or -1.
function field_position(field, entries) {
  if (!(field instanceof HTMLInputElement) || !ENTRY_FIELDS.includes(field.dataset.field)) return -1;
  const row = field.closest(".dictionary-row");
  return row === null ? -1 : list_position(row.dataset.entryIndex, entries.length);
}

// The whole text of the entry field `field` stands for, or null.
function entry_field_value(field) {
  const entries = draft_entries();
  const position = field_position(field, entries);
  const entry = position >= 0 ? entries[position] : null;
  return entry !== null && typeof entry === "object" ? String(entry[field.dataset.field] ?? "") : null;
}

// Typing changes the entry in place; the list is not rebuilt, so focus and caret stay. A field that
// shows only the start of its value is never written back.
export function edit_dictionary_entry(event) {
  const field = event.target;
  if (!(field instanceof HTMLInputElement) || !ENTRY_FIELDS.includes(field.dataset.field) || shows_part(field)) return;
  if (field.closest(".dictionary-row") === null) return;
  const entries = draft_entries();
  const position = field_position(field, entries);
  if (position >= 0 && entries[position] !== null && typeof entries[position] === "object") {
    entries[position][field.dataset.field] = field.value;
    entry_edited(entries, position);
  }
  update_dictionary_meta();
  refresh_dirty_flags(position >= 0 ? { dictionary: "entries", item: position } : null);
}

export function remove_dictionary_entry(event) {
  if (!remove_clicked_item(event, "remove-entry", "data-entry-index", draft_entries)) return;
  render_dictionary_entries();
  refresh_dirty_flags({ dictionary: "entries" });
}

function excluded_terms_changed() {
  render_excluded_terms();
  update_dictionary_meta();
  refresh_dirty_flags({ dictionary: "excluded" });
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
  attach_entry_fields(list, entry_field_value);
  on_filter("excluded-search", "excludedSearch", render_excluded_terms);
  by_id("add-excluded-btn").addEventListener("click", add_excluded_term);
  on_enter("excluded-input", add_excluded_term);
  by_id("excluded-list").addEventListener("click", remove_excluded_term);
}

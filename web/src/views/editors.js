// The settings form's list editors: excluded processes with the running-process picker, and
// the accepted spellcheck wordforms. They edit the settings draft only; "Save Settings" sends it.
import { ui_state, ensure_config_draft, draft_list } from "../state.js";
import { invoke_command } from "../bridge.js";
import { tr } from "../i18n.js";
import { activity_log } from "../activity_log.js";
import { refresh_dirty_flags } from "../dirty_flags.js";
import { filter_indexed } from "../list_rules.js";
import {
  normalize_process_name, normalize_accepted_word, add_process_name, add_accepted_word_to, running_process_rows,
} from "../editors_lists.js";
import { clicked_row, remove_clicked_item, add_from_field, on_enter, on_filter } from "./list_editing.js";
import { excluded_process_rows_html, accepted_word_rows_html, running_process_rows_html } from "../editors_html.js";
import { windowed_list } from "../windowed_list.js";

const by_id = (id) => document.getElementById(id);

function draft_config_list(key) {
  ensure_config_draft();
  return draft_list(ui_state.configDraft, key);
}

export const draft_exclusion_list = () => draft_config_list("exclusion_list");
export const draft_accepted_words = () => draft_config_list("spellcheck_accepted_words");

// Long lists write only the rows near their viewport; see windowed_list. The picker, at most 120 rows,
// is always written whole.
const table_lists = new Map();
function table_rows(id) {
  if (!table_lists.has(id)) table_lists.set(id, windowed_list(by_id(id), by_id(id).closest(".table-wrap")));
  return table_lists.get(id);
}

export function render_excluded_processes(options) {
  const list = draft_exclusion_list();
  const kept = filter_indexed(list, ui_state.excludedProcessSearch, normalize_process_name);
  table_rows("excluded-process-list").render(kept, (run, first) => excluded_process_rows_html(run, first, list.length, tr), options);
  by_id("excluded-process-summary").textContent = `${list.length} selected`;
  by_id("excluded-process-meta").textContent = `${kept.length}/${list.length} processes shown`;
}

export function render_running_processes(options) {
  const processes = Array.isArray(ui_state.runningProcesses) ? ui_state.runningProcesses : [];
  const rows = running_process_rows(processes, ui_state.runningProcessSearch, draft_exclusion_list());
  table_rows("running-process-list").render(rows, (run, first) => running_process_rows_html(run, first, processes.length), options);
  by_id("running-process-summary").textContent = `${processes.length} loaded`;
  by_id("running-process-meta").textContent = `${rows.length}/${processes.length} running processes shown`;
}

export function render_accepted_words(options) {
  const list = draft_accepted_words();
  const kept = filter_indexed(list, ui_state.acceptedWordSearch, normalize_accepted_word).reverse();
  table_rows("accepted-word-list").render(kept, (run, first) => accepted_word_rows_html(run, first, list.length, tr), options);
  by_id("accepted-word-summary").textContent = `${list.length} words`;
  by_id("accepted-word-meta").textContent = `${kept.length}/${list.length} wordforms shown`;
}

// Every change of the exclusion list re-renders the picker too, so its "Added" marks follow.
function exclusion_list_changed() {
  render_excluded_processes();
  render_running_processes();
  refresh_dirty_flags({ config: "exclusion_list" });
}

export function add_excluded_process(text) {
  if (normalize_process_name(text) === "") return;
  add_process_name(draft_exclusion_list(), text);
  exclusion_list_changed();
}

export function remove_excluded_process(event) {
  if (remove_clicked_item(event, "remove-excluded-process", "data-process-index", draft_exclusion_list)) {
    exclusion_list_changed();
  }
}

export async function load_running_processes() {
  try {
    ui_state.runningProcesses = await invoke_command("list_running_processes");
    render_running_processes();
  } catch (error) {
    ui_state.runningProcesses = [];
    render_running_processes();
    activity_log(`Loading running processes failed: ${error}`, true);
  }
}

function accepted_words_changed() {
  render_accepted_words();
  refresh_dirty_flags({ config: "spellcheck_accepted_words" });
}

export function add_accepted_word() {
  const input = by_id("accepted-word-input");
  if (add_from_field(input, normalize_accepted_word, add_accepted_word_to, draft_accepted_words)) {
    accepted_words_changed();
  }
}

export function remove_accepted_word(event) {
  if (remove_clicked_item(event, "remove-accepted-word", "data-word-index", draft_accepted_words)) {
    accepted_words_changed();
  }
}

function add_typed_process() {
  const input = by_id("excluded-process-input");
  add_excluded_process(input.value);
  input.value = ""; // cleared after every attempt, blank or duplicate included
}

export function attach_editor_handlers() {
  on_filter("excluded-process-search", "excludedProcessSearch", render_excluded_processes);
  by_id("add-excluded-process-btn").addEventListener("click", add_typed_process);
  on_enter("excluded-process-input", add_typed_process);
  by_id("excluded-process-list").addEventListener("click", remove_excluded_process);
  on_filter("running-process-search", "runningProcessSearch", render_running_processes);
  by_id("refresh-processes-btn").addEventListener("click", () => load_running_processes());
  by_id("running-process-list").addEventListener("click", (event) => {
    const row = clicked_row(event, "add-running-process", "data-process-name");
    if (row !== null && !row.querySelector("button").disabled) add_excluded_process(row.dataset.processName);
  });
  on_filter("accepted-word-search", "acceptedWordSearch", render_accepted_words);
  by_id("add-accepted-word-btn").addEventListener("click", add_accepted_word);
  on_enter("accepted-word-input", add_accepted_word);
  by_id("accepted-word-list").addEventListener("click", remove_accepted_word);
}

// Settings view: the configuration form bound to the settings draft, the hotkey recorder,
// save and reset.
import { ui_state, deep_copy, ensure_config_draft } from "../state.js";
import { invoke_command } from "../bridge.js";
import { tr } from "../i18n.js";
import { activity_log } from "../activity_log.js";
import { refresh_dirty_flags } from "../dirty_flags.js";
import { bootstrap } from "../shell.js";
import { render_summary } from "./overview.js";
import {
  form_values_from_draft, draft_value_from_control, build_settings_payload, settings_payload_error,
} from "../settings_payload.js";
import { format_hotkey } from "../settings_hotkey.js";
import { set_field_value } from "../value_box.js";
import {
  render_excluded_processes, render_running_processes, render_accepted_words,
} from "./editors.js";

const config_form = () => document.getElementById("config-form");

// Every write of a hotkey field's text goes through `set_field_value`: a long value shows only its
// start, like any value from a file, while the draft keeps it whole.
const is_hotkey_input = (control) => control instanceof HTMLInputElement && control.classList.contains("hotkey-input");

// Writes the draft into the controls; fallbacks are shown, never stored.
export function populate_settings_form() {
  if (ui_state.configDraft === null) return;
  const form = config_form();
  for (const [name, value] of Object.entries(form_values_from_draft(ui_state.configDraft))) {
    const control = form.elements.namedItem(name);
    if (control === null) continue;
    if (control.type === "checkbox") control.checked = value;
    else if (is_hotkey_input(control)) set_field_value(control, value);
    else control.value = value ?? "";
  }
  render_excluded_processes();
  render_accepted_words();
}

export function apply_settings_input(event) {
  ensure_config_draft();
  const control = event.target;
  const named_control = (control instanceof HTMLInputElement || control instanceof HTMLSelectElement ||
    control instanceof HTMLTextAreaElement) && control.name !== "";
  // The list editors' search and add fields carry no name and are not settings. A hotkey field
  // changes only through the recorder, which writes the draft itself; its text may be a cut one.
  if (!named_control || is_hotkey_input(control) || ui_state.configDraft === null) return;
  ui_state.configDraft[control.name] = draft_value_from_control(control.name, control);
  refresh_dirty_flags({ config: control.name });
  render_summary();
}

// At most one field records at a time: { input, btn, fieldName } or null.
let recording = null;

export function stop_recording() {
  if (recording === null) return;
  recording.input.classList.remove("recording");
  recording.btn.classList.remove("recording");
  recording.btn.textContent = tr("recordBtn");
  recording = null;
}

function start_recording(btn) {
  const input = btn.closest(".hotkey-row")?.querySelector(".hotkey-input");
  if (!input) return;
  input.classList.add("recording");
  btn.classList.add("recording");
  btn.textContent = tr("recordingBtn");
  recording = { input, btn, fieldName: btn.dataset.target };
}

function recorder_click(event) {
  const btn = event.target instanceof Element ? event.target.closest(".hotkey-capture-btn") : null;
  // Any click outside a Record button ends a recording without a change.
  stop_recording();
  if (btn !== null) start_recording(btn);
}

// Runs in the capture phase so a recorded key reaches no other handler and triggers nothing.
function recorder_key(event) {
  if (recording === null) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (event.key === "Escape") {
    stop_recording();
    return;
  }
  const text = format_hotkey(event);
  if (text === null) return; // a modifier alone: keep listening for the key
  set_field_value(recording.input, text);
  ensure_config_draft();
  if (ui_state.configDraft !== null) ui_state.configDraft[recording.fieldName] = text;
  refresh_dirty_flags({ config: recording.fieldName });
  render_summary();
  stop_recording();
}

export function record_hotkey() {
  document.addEventListener("click", recorder_click);
  document.addEventListener("keydown", recorder_key, true);
}

export async function save_settings() {
  ensure_config_draft();
  try {
    if (ui_state.configDraft === null) throw new Error("No configuration has been loaded.");
    const payload = build_settings_payload(ui_state.configDraft);
    const refusal = settings_payload_error(payload);
    if (refusal !== null) {
      activity_log(`Saving config failed: ${refusal}`, true);
      return;
    }
    await invoke_command("save_config", { config: payload });
    await invoke_command("reload_runtime_config");
  } catch (error) {
    activity_log(`Saving config failed: ${error}`, true);
    return;
  }
  activity_log("Configuration saved.");
  await bootstrap();
}

const EDITOR_FIELDS = ["excluded-process-search", "excluded-process-input", "accepted-word-search", "accepted-word-input"];

export function reset_settings() {
  if (ui_state.originalConfig === null) return;
  ui_state.configDraft = deep_copy(ui_state.originalConfig);
  for (const id of EDITOR_FIELDS) document.getElementById(id).value = "";
  ui_state.excludedProcessSearch = "";
  ui_state.acceptedWordSearch = "";
  populate_settings_form();
  // The picker's "Added" marks follow the restored list; its own filter stays.
  render_running_processes();
  refresh_dirty_flags();
  render_summary();
  activity_log("Config draft reset to the last saved state.");
}

export function attach_settings_handlers() {
  const form = config_form();
  form.addEventListener("input", apply_settings_input);
  form.addEventListener("change", apply_settings_input);
  document.getElementById("save-config-btn").addEventListener("click", () => save_settings());
  document.getElementById("reset-config-btn").addEventListener("click", reset_settings);
  record_hotkey();
}

// Settings form <-> draft conversions and the normalised copy sent by "Save Settings".
// Pure: values in, values out.

export const HOTKEY_KEYS = [
  "hotkey", "undo_hotkey", "translit_hotkey", "pause_hotkey", "suggestion_hotkey",
  "suggestion_up_hotkey", "suggestion_down_hotkey", "suggestion_toggle_hotkey",
  "accept_word_hotkey", "dictionary_picker_hotkey", "wordforms_picker_hotkey",
];

// Checked only when the draft holds true.
export const STRICT_CHECKBOX_KEYS = ["dictionary_enabled", "auto_switch_layout"];
// Checked unless the draft holds exactly false, so a missing value shows as on.
export const LENIENT_CHECKBOX_KEYS = [
  "smart_capitalize", "fix_icaps", "suggestions_enabled", "live_translit_enabled", "silent_start",
];
export const CHECKBOX_KEYS = [...STRICT_CHECKBOX_KEYS, ...LENIENT_CHECKBOX_KEYS];
export const NUMBER_KEYS = ["confidence_threshold", "buffer_size", "suggestions_max_items"];
export const LIST_KEYS = ["exclusion_list", "spellcheck_accepted_words"];

export const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

// What each named control shows for the draft. Fallbacks are display-only: nothing is
// written back, so an untouched fallback never makes the draft dirty.
export function form_values_from_draft(draft) {
  const values = { mode: draft.mode, hebrew_layout: draft.hebrew_layout };
  for (const key of HOTKEY_KEYS) values[key] = draft[key] ?? "";
  values.confidence_threshold = draft.confidence_threshold;
  values.buffer_size = draft.buffer_size;
  values.suggestions_max_items = draft.suggestions_max_items ?? 5;
  for (const key of STRICT_CHECKBOX_KEYS) values[key] = draft[key] === true;
  for (const key of LENIENT_CHECKBOX_KEYS) values[key] = draft[key] !== false;
  return values;
}

// The draft value a named control stands for: checkboxes give booleans, number fields
// give numbers (a cleared or unparsable field reports "" and so gives 0), the rest text.
export function draft_value_from_control(name, { checked, value }) {
  if (CHECKBOX_KEYS.includes(name)) return Boolean(checked);
  if (NUMBER_KEYS.includes(name)) return Number(value);
  return value;
}

// Math.round rounds halves toward +infinity, which is the rounding the runtime expects.
const count_or = (value, fallback) => {
  const number = Number(value);
  return number === 0 || Number.isNaN(number) ? fallback : Math.round(number);
};

const without_empty_items = (list) =>
  (Array.isArray(list) ? list : []).filter((item) => item !== "" && item !== null && item !== undefined);

export function build_settings_payload(draft) {
  const payload = { ...draft };
  for (const key of HOTKEY_KEYS) payload[key] = String(draft[key] ?? "").trim();
  payload.confidence_threshold = clamp(Number(draft.confidence_threshold), 0, 1);
  payload.buffer_size = Math.max(8, count_or(draft.buffer_size, 64));
  payload.suggestions_max_items = clamp(count_or(draft.suggestions_max_items, 5), 3, 15);
  for (const key of LIST_KEYS) payload[key] = without_empty_items(draft[key]);
  return payload;
}

// The one check before saving; returns the refusal error, or null when the payload may go.
export function settings_payload_error(payload) {
  return payload.hotkey === "" ? new Error("Hotkey cannot be empty.") : null;
}

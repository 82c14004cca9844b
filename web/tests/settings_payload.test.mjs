import { test } from "node:test";
import assert from "node:assert/strict";
import {
  build_settings_payload, settings_payload_error, form_values_from_draft, draft_value_from_control,
  HOTKEY_KEYS,
} from "../src/settings_payload.js";

const base = () => ({
  mode: "Auto", hotkey: "Pause", confidence_threshold: 0.5, exclusion_list: [], hebrew_layout: "Si1452Classic",
  buffer_size: 64, undo_hotkey: "Shift+Pause", suggestions_max_items: 5, translit_languages: ["English"],
  spellcheck_accepted_words: [], ui_language: "English",
});

test("numbers are normalised as the runtime expects", () => {
  // "" is what a cleared number field puts into the draft, through Number("").
  const cases = [
    ["buffer_size", 600, 600], ["buffer_size", 7.4, 8], ["buffer_size", -3, 8], ["buffer_size", 8.5, 9],
    ["buffer_size", Number(""), 64], ["buffer_size", NaN, 64], ["buffer_size", 100000, 100000],
    ["suggestions_max_items", 20, 15], ["suggestions_max_items", 2.4, 3], ["suggestions_max_items", 9.5, 10],
    ["suggestions_max_items", Number(""), 5], ["suggestions_max_items", undefined, 5],
    ["confidence_threshold", 1.5, 1], ["confidence_threshold", -0.2, 0], ["confidence_threshold", 0.333, 0.333],
    ["confidence_threshold", Number(""), 0],
  ];
  for (const [key, value, expected] of cases) {
    const draft = { ...base(), [key]: value };
    assert.equal(build_settings_payload(draft)[key], expected, `${key} ${value}`);
  }
});

test("payload keeps the draft's key order and unknown fields, leaves the draft alone", () => {
  const draft = { ...base(), overlay_badge: true, hotkey: "  Ctrl+Alt+T \n" };
  const before = JSON.stringify(draft);
  const payload = build_settings_payload(draft);
  assert.equal(JSON.stringify(draft), before);
  assert.deepEqual(Object.keys(payload).slice(0, Object.keys(draft).length), Object.keys(draft));
  assert.equal(payload.hotkey, "Ctrl+Alt+T");
  assert.equal(payload.overlay_badge, true);
  assert.deepEqual(payload.translit_languages, ["English"]);
  for (const key of HOTKEY_KEYS) assert.equal(typeof payload[key], "string", key);
  assert.equal(payload.pause_hotkey, "", "missing hotkeys go as empty text");
});

test("list fields lose empty items only", () => {
  const draft = { ...base(), exclusion_list: ["", "a.exe", null, "  ", "B.exe"], spellcheck_accepted_words: undefined };
  const payload = build_settings_payload(draft);
  assert.deepEqual(payload.exclusion_list, ["a.exe", "  ", "B.exe"]);
  assert.deepEqual(payload.spellcheck_accepted_words, []);
});

test("an empty or blank main hotkey refuses the save", () => {
  for (const hotkey of ["", "   ", null, undefined]) {
    const error = settings_payload_error(build_settings_payload({ ...base(), hotkey }));
    assert.equal(String(error), "Error: Hotkey cannot be empty.", String(hotkey));
  }
  assert.equal(settings_payload_error(build_settings_payload({ ...base(), undo_hotkey: "" })), null);
});

test("form fallbacks show defaults without touching the draft", () => {
  const draft = { ...base(), undo_hotkey: null, suggestions_max_items: null, dictionary_enabled: null,
    smart_capitalize: null, silent_start: false };
  const before = JSON.stringify(draft);
  const values = form_values_from_draft(draft);
  assert.equal(JSON.stringify(draft), before);
  assert.equal(values.undo_hotkey, "");
  assert.equal(values.translit_hotkey, "");
  assert.equal(values.suggestions_max_items, 5);
  assert.equal(values.dictionary_enabled, false);
  assert.equal(values.auto_switch_layout, false);
  assert.equal(values.smart_capitalize, true);
  assert.equal(values.fix_icaps, true);
  assert.equal(values.silent_start, false);
});

test("controls map to draft values by their name", () => {
  const cases = [
    ["silent_start", { checked: false, value: "on" }, false],
    ["dictionary_enabled", { checked: true, value: "on" }, true],
    ["buffer_size", { value: "" }, 0],
    ["confidence_threshold", { value: "0.25" }, 0.25],
    ["mode", { value: "Manual" }, "Manual"],
  ];
  for (const [name, control, expected] of cases) assert.equal(draft_value_from_control(name, control), expected, name);
});

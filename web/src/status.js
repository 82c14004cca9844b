// The status pill and line in the sidebar.
import { ui_state } from "./state.js";
import { tr } from "./i18n.js";
import { bootstrap_status_texts } from "./templates/status_texts.js";
import { set_text, set_parts } from "./text_patch.js";

// Polls set the same texts again and again: only a text that differs is written. `line` is a
// sentence or the running line's parts.
export function set_status(pill, line) {
  set_text(document.getElementById("status-pill"), String(pill));
  set_parts(document.getElementById("status-text"), Array.isArray(line) ? line : String(line));
}

export function show_bootstrap_status() {
  const texts = bootstrap_status_texts(ui_state.runtimeInfo, ui_state.runtimeStatus, tr);
  if (texts !== null) set_status(texts.pill, texts.line);
}

// The status pill and line in the sidebar.
import { ui_state } from "./state.js";
import { tr } from "./i18n.js";
import { bootstrap_status_texts } from "./templates/status_texts.js";

export function set_status(pill, line) {
  document.getElementById("status-pill").textContent = pill;
  document.getElementById("status-text").textContent = line;
}

export function show_bootstrap_status() {
  const texts = bootstrap_status_texts(ui_state.runtimeInfo, ui_state.runtimeStatus, tr);
  if (texts !== null) set_status(texts.pill, texts.line);
}

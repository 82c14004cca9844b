// Overview: the session snapshot cards and the asset readiness rows.
import { ui_state } from "../state.js";
import { tr } from "../i18n.js";
import { summary_cards_html, health_rows_html } from "../templates/overview_html.js";

// Shows the drafts, not the saved values, so unsaved edits appear at once.
export function render_summary() {
  if (ui_state.configDraft === null || ui_state.dictionaryDraft === null) return;
  document.getElementById("summary-grid").innerHTML =
    summary_cards_html(ui_state.configDraft, ui_state.dictionaryDraft, ui_state.runtimeStatus, tr);
}

export function render_asset_health(runtime_info) {
  document.getElementById("health-list").innerHTML =
    health_rows_html(runtime_info, ui_state.dictionaryDraft, tr);
}

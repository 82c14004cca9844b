// Overview: the session snapshot cards and the asset readiness rows.
import { ui_state } from "../state.js";
import { tr } from "../i18n.js";
import { summary_card_texts, summary_cards_html, health_rows_html } from "../templates/overview_html.js";
import { patch_texts } from "../text_patch.js";

// Shows the drafts, not the saved values, so unsaved edits appear at once. Called on every poll:
// only the texts that changed are written.
export function render_summary() {
  if (ui_state.configDraft === null || ui_state.dictionaryDraft === null) return;
  const grid = document.getElementById("summary-grid");
  const cards = summary_card_texts(ui_state.configDraft, ui_state.dictionaryDraft, ui_state.runtimeStatus, tr);
  if (patch_texts(grid, cards)) return;
  grid.innerHTML = summary_cards_html(ui_state.configDraft, ui_state.dictionaryDraft, ui_state.runtimeStatus, tr);
}

export function render_asset_health(runtime_info) {
  document.getElementById("health-list").innerHTML =
    health_rows_html(runtime_info, ui_state.dictionaryDraft, tr);
}

// The status and path lists, shown on the Overview and again on Diagnostics.
import { ui_state } from "../state.js";
import { tr } from "../i18n.js";
import { runtime_status_pairs, runtime_path_pairs, format_date_time } from "../templates/overview_html.js";
import { render_asset_health } from "./overview.js";

export function fill_info_list(list, pairs) {
  list.replaceChildren();
  for (const [label, value] of pairs) {
    const term = document.createElement("dt");
    term.textContent = label;
    const description = document.createElement("dd");
    description.textContent = String(value);
    list.append(term, description);
  }
}

export function render_runtime_status() {
  const pairs = runtime_status_pairs(ui_state.runtimeStatus, ui_state.configDraft, tr, format_date_time);
  fill_info_list(document.getElementById("runtime-status"), pairs);
  fill_info_list(document.getElementById("runtime-status-duplicate"), pairs);
}

export function render_runtime_paths() {
  if (ui_state.runtimeInfo === null) return;
  const pairs = runtime_path_pairs(ui_state.runtimeInfo, tr);
  fill_info_list(document.getElementById("runtime-info"), pairs);
  fill_info_list(document.getElementById("runtime-info-duplicate"), pairs);
  render_asset_health(ui_state.runtimeInfo);
}

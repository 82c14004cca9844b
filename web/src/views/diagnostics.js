// The status and path lists, shown on the Overview and again on Diagnostics.
import { ui_state } from "../state.js";
import { tr } from "../i18n.js";
import { runtime_status_pairs, runtime_path_pairs, format_date_time } from "../templates/overview_html.js";
import { render_asset_health } from "./overview.js";
import { set_text } from "../text_patch.js";
import { set_value } from "../value_box.js";

// A list that already holds a term and a description per pair only has the texts that differ
// rewritten, so a poll that changes nothing touches nothing. Each description is a value box.
export function fill_info_list(list, pairs) {
  const texts = pairs.map(([label, value]) => [String(label), String(value)]);
  const shaped = list.children.length === 2 * texts.length &&
    [...list.children].every((child, i) => child.tagName === (i % 2 === 0 ? "DT" : "DD"));
  if (!shaped) {
    list.replaceChildren(...texts.flatMap(() => [document.createElement("dt"), document.createElement("dd")]));
  }
  texts.forEach(([label, value], i) => {
    set_text(list.children[2 * i], label);
    set_value(list.children[2 * i + 1], value);
  });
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

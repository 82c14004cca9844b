// The sidebar's "unsaved" indicators, from comparing each draft with what was loaded.
import { ui_state, same_json } from "./state.js";
import { tr } from "./i18n.js";

function show_flag(id, dirty) {
  const indicator = document.getElementById(id);
  indicator.textContent = dirty ? tr("yes") : tr("no");
  indicator.classList.toggle("dirty", dirty);
}

export function refresh_dirty_flags() {
  show_flag("config-dirty-indicator", !same_json(ui_state.configDraft, ui_state.originalConfig));
  show_flag("dictionary-dirty-indicator", !same_json(ui_state.dictionaryDraft, ui_state.originalDictionary));
}

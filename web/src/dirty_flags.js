// The sidebar's "unsaved" indicators, from comparing each draft with what was loaded.
import { ui_state } from "./state.js";
import { tr } from "./i18n.js";
import { draft_diff } from "./draft_diff.js";
import { set_text } from "./text_patch.js";

const config_diff = draft_diff();
const dictionary_diff = draft_diff();

function show_flag(id, dirty) {
  const indicator = document.getElementById(id);
  set_text(indicator, dirty ? tr("yes") : tr("no"));
  if (indicator.classList.contains("dirty") !== dirty) indicator.classList.toggle("dirty", dirty);
}

// What changed for one draft: undefined compares it whole, null not at all.
function change_for(change, draft) {
  if (change === undefined) return undefined;
  if (change === null || change[draft] === undefined) return null;
  return { key: change[draft], item: change.item };
}

// A draft is dirty while its JSON text differs from the loaded value's. Without an argument both
// drafts are compared whole. A caller that changed one part says which, so that only that part is
// compared again and a keystroke costs the same whatever the size of the dictionary:
//   { config: key }                       the settings draft's value under `key`;
//   { dictionary: key }, { dictionary: key, item }   that list of the dictionary draft, or one item of it;
//   null                                  no draft changed (the texts are written again).
export function refresh_dirty_flags(change) {
  show_flag("config-dirty-indicator",
    config_diff.update(ui_state.originalConfig, ui_state.configDraft, change_for(change, "config")));
  show_flag("dictionary-dirty-indicator",
    dictionary_diff.update(ui_state.originalDictionary, ui_state.dictionaryDraft, change_for(change, "dictionary")));
}

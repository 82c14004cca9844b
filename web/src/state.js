// The page's one state object: the values as loaded, the drafts being edited, and the view filters.
export const ui_state = {
  activeTab: "overview",
  originalConfig: null,
  configDraft: null,
  originalDictionary: null,
  dictionaryDraft: null,
  runtimeInfo: null,
  runtimeStatus: null,
  dictionarySearch: "",
  excludedSearch: "",
  excludedProcessSearch: "",
  runningProcessSearch: "",
  acceptedWordSearch: "",
  runningProcesses: [],
};

// Copies go through JSON text so that a draft never shares an object with its saved counterpart.
export function deep_copy(value) {
  return JSON.parse(JSON.stringify(value));
}

// Key order counts: drafts keep the reply's order because edits only assign existing keys.
export function same_json(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

export function ensure_config_draft() {
  if (ui_state.configDraft === null && ui_state.originalConfig !== null) {
    ui_state.configDraft = deep_copy(ui_state.originalConfig);
  }
}

export function ensure_dictionary_draft() {
  if (ui_state.dictionaryDraft === null && ui_state.originalDictionary !== null) {
    ui_state.dictionaryDraft = deep_copy(ui_state.originalDictionary);
  }
}

// The list under `key` of a draft, made a list first when it is missing or malformed. Without a
// draft a throwaway list comes back, so edits then change nothing that is saved.
export function draft_list(draft, key) {
  if (draft === null) return [];
  if (!Array.isArray(draft[key])) draft[key] = [];
  return draft[key];
}

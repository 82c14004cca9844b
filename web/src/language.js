// The interface-language switch: relabels the static page, then re-renders every view.
import { ui_state } from "./state.js";
import { tr, ui_language_code, text_direction, set_current_language } from "./i18n.js";
import { refresh_dirty_flags } from "./dirty_flags.js";
import { render_summary, render_asset_health } from "./views/overview.js";
import { render_runtime_status, render_runtime_paths } from "./views/diagnostics.js";
import { select_tab } from "./tabs.js";
import { view_hooks } from "./view_hooks.js";

// Every target is optional: a view whose markup is absent is simply not relabelled.
function set_text(element, key) {
  if (element) element.textContent = tr(key);
}

function by_id(id) {
  return document.getElementById(id);
}

function set_placeholder(id, key) {
  const element = by_id(id);
  if (element) element.placeholder = tr(key);
}

export function set_panel_heading(selector, text) {
  const heading = document.querySelector(selector)?.querySelector("h3");
  if (heading) heading.textContent = text;
}

function relabel_subpanel(subpanel, heading_key, caption_keys) {
  if (!subpanel) return;
  set_text(subpanel.querySelector("h4"), heading_key);
  const captions = subpanel.querySelectorAll(".field-label");
  caption_keys.forEach((key, index) => set_text(captions[index], key));
}

function relabel_page() {
  set_text(by_id("brand-subtitle"), "appSubtitle");
  set_text(by_id("runtime-label"), "runtimeLabel");
  set_text(by_id("shared-core-label"), "sharedCore");
  set_text(by_id("shared-core-desc"), "sharedCoreDesc");
  const nav_keys = ["navOverview", "navSettings", "navDictionary", "navDiagnostics"];
  document.querySelectorAll(".nav [data-tab-target]").forEach((button, index) => set_text(button, nav_keys[index]));
  set_text(by_id("unsaved-settings-label"), "unsavedSettings");
  set_text(by_id("unsaved-dictionary-label"), "unsavedDictionary");
  set_text(by_id("hero-eyebrow"), "controlCenter");
  set_text(by_id("reload-btn"), "btnReload");
  set_text(by_id("pause-btn"), "btnPause");
  set_text(by_id("resume-btn"), "btnResume");
  set_text(by_id("toggle-pause-btn"), "btnToggle");
  set_text(by_id("stop-btn"), "btnStopRuntime");
  set_panel_heading("#snapshot-panel", tr("sessionSnapshot"));
  set_panel_heading("#health-panel", tr("assetReadiness"));
  set_panel_heading("#status-panel", tr("currentStatus"));
  set_panel_heading("#layout-panel", tr("coreRuntimeLayout"));

  set_text(document.querySelector("#tab-settings .panel-head h3"), "appConfig");
  set_text(document.querySelector("#tab-settings .panel-head .panel-desc"), "appConfigDesc");
  set_text(by_id("reset-config-btn"), "btnResetChanges");
  set_text(by_id("save-config-btn"), "btnSaveSettings");
  const subpanels = document.querySelectorAll("#config-form .subpanel");
  relabel_subpanel(subpanels[0], "sectionSwitching",
    ["labelMode", "labelHotkey", "labelUndoHotkey", "labelTranslitHotkey", "labelConfidence", "labelBuffer"]);
  relabel_subpanel(subpanels[3], "sectionLayout", ["labelHebrewLayout", "labelDictEnabled", "labelAutoSwitch"]);
  relabel_subpanel(subpanels[4], "sectionExcluded", []);
  for (const element of document.querySelectorAll("[data-i18n]")) {
    const text = tr(element.dataset.i18n);
    if (text) element.textContent = text;
  }

  const dictionary_panels = document.querySelectorAll("#tab-dictionary .panel");
  set_text(dictionary_panels[0]?.querySelector(".panel-head h3"), "userEntries");
  set_text(dictionary_panels[0]?.querySelector(".panel-head .panel-desc"), "userEntriesDesc");
  set_text(by_id("add-entry-btn"), "btnAddEntry");
  set_text(by_id("reset-dictionary-btn"), "btnReset");
  set_text(by_id("save-dictionary-btn"), "btnSaveDictionary");
  set_placeholder("dictionary-search", "placeholderSearch");
  const heads = by_id("dictionary-head")?.children;
  set_text(heads?.[0], "colFrom");
  set_text(heads?.[1], "colTo");
  set_text(dictionary_panels[1]?.querySelector(".panel-head h3"), "excludedBaseTerms");
  set_text(dictionary_panels[1]?.querySelector(".panel-head .panel-desc"), "excludedBaseDesc");
  set_placeholder("excluded-search", "excludedSearchPlaceholder");
  set_placeholder("excluded-input", "excludedAddPlaceholder");
  set_text(by_id("add-excluded-btn"), "btnAdd");
  const excluded_table = by_id("excluded-list")?.closest("table");
  set_text(excluded_table?.querySelector("thead th"), "excludedColTerm");
  set_text(excluded_table?.querySelector("thead th.action-cell"), "btnRemove");
  view_hooks.render_excluded_terms();

  set_panel_heading("#paths-panel", tr("runtimePaths"));
  set_panel_heading("#live-panel", tr("liveRuntime"));
  set_panel_heading("#log-panel", tr("sessionLog"));
}

export function apply_ui_language(name) {
  const code = ui_language_code(name);
  set_current_language(code);
  document.documentElement.lang = code;
  document.documentElement.dir = text_direction(code);
  relabel_page();
  refresh_dirty_flags(null); // the drafts are as they were; only the texts change
  render_runtime_status();
  render_runtime_paths();
  render_summary();
  if (ui_state.runtimeInfo !== null) render_asset_health(ui_state.runtimeInfo);
  view_hooks.render_dictionary_entries();
  select_tab(ui_state.activeTab);
}

// Tab navigation and the launch focus.
import { ui_state } from "./state.js";
import { tr } from "./i18n.js";

export const tab_names = ["overview", "settings", "dictionary", "diagnostics"];

const tab_texts = {
  overview: ["tabOverviewTitle", "tabOverviewSub"],
  settings: ["tabSettingsTitle", "tabSettingsSub"],
  dictionary: ["tabDictionaryTitle", "tabDictionarySub"],
  diagnostics: ["tabDiagnosticsTitle", "tabDiagnosticsSub"],
};

// Only switches what is shown: nothing is loaded or re-rendered, and the drafts stay as they are.
export function select_tab(name) {
  ui_state.activeTab = name;
  // The button of the shown section is the current one for assistive technology too.
  for (const element of document.querySelectorAll("[data-tab-target]")) {
    const current = element.dataset.tabTarget === name;
    element.classList.toggle("active", current);
    if (current) element.setAttribute("aria-current", "page");
    else element.removeAttribute("aria-current");
  }
  for (const element of document.querySelectorAll("[data-tab-panel]")) {
    element.classList.toggle("active", element.dataset.tabPanel === name);
  }
  const keys = tab_texts[name];
  if (keys) {
    document.getElementById("page-title").textContent = tr(keys[0]);
    document.getElementById("page-subtitle").textContent = tr(keys[1]);
  }
}

// Never changes the tab: the focus only shows when the launch also named the panel that holds it.
export function apply_launch_focus(focus) {
  if (focus === "accepted-wordforms") {
    const details = document.getElementById("accepted-word-details");
    if (details) details.open = true;
    requestAnimationFrame(() => {
      details?.scrollIntoView({ block: "center" });
      document.getElementById("accepted-word-search")?.focus();
    });
  } else if (focus === "dictionary") {
    requestAnimationFrame(() => document.getElementById("dictionary-search")?.focus());
  }
}

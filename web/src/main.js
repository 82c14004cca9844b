// Entry: wires the views into the shell, attaches the handlers, then starts loading and polling.
import { bootstrap, poll_runtime_status, send_runtime_command, stop_runtime } from "./shell.js";
import { select_tab } from "./tabs.js";
import { view_hooks } from "./view_hooks.js";
import { attach_value_copy } from "./value_box.js";
import { populate_settings_form, attach_settings_handlers } from "./views/settings.js";
import {
  render_excluded_processes, render_accepted_words, load_running_processes, attach_editor_handlers,
} from "./views/editors.js";
import { render_dictionary_entries, render_excluded_terms, attach_dictionary_handlers } from "./views/dictionary.js";

Object.assign(view_hooks, {
  populate_settings_form,
  render_excluded_processes,
  render_dictionary_entries,
  render_accepted_words,
  render_excluded_terms,
  load_running_processes,
});

function on_click(id, handler) {
  document.getElementById(id).addEventListener("click", handler);
}

on_click("reload-btn", () => bootstrap());
on_click("pause-btn", () => send_runtime_command("pause_runtime"));
on_click("resume-btn", () => send_runtime_command("resume_runtime"));
on_click("toggle-pause-btn", () => send_runtime_command("toggle_runtime_pause"));
on_click("stop-btn", () => stop_runtime());
for (const button of document.querySelectorAll("[data-tab-target]")) {
  button.addEventListener("click", () => select_tab(button.dataset.tabTarget));
}

attach_settings_handlers();
attach_editor_handlers();
attach_dictionary_handlers();
attach_value_copy();

bootstrap();
setInterval(poll_runtime_status, 2000);

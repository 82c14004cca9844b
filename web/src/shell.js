// Loading everything from the host, the status poll and the runtime control commands.
import { ui_state, deep_copy } from "./state.js";
import { invoke_command } from "./bridge.js";
import { tr } from "./i18n.js";
import { activity_log } from "./activity_log.js";
import { refresh_dirty_flags } from "./dirty_flags.js";
import { set_status, show_bootstrap_status } from "./status.js";
import { select_tab, apply_launch_focus, tab_names } from "./tabs.js";
import { apply_ui_language } from "./language.js";
import { render_summary } from "./views/overview.js";
import { render_runtime_status, render_runtime_paths } from "./views/diagnostics.js";
import { poll_status_texts } from "./templates/status_texts.js";
import { view_hooks } from "./view_hooks.js";

export async function poll_runtime_status() {
  let status;
  try {
    status = await invoke_command("load_runtime_status");
  } catch (error) {
    activity_log(`Loading runtime status failed: ${String(error)}`, true);
    return;
  }
  ui_state.runtimeStatus = status;
  render_runtime_status();
  render_summary();
  const texts = poll_status_texts(status, tr);
  set_status(texts.pill, texts.line);
}

// A launch that named a tab brings it back after every bootstrap. Failures here stay silent.
async function apply_launch_options() {
  try {
    const options = await invoke_command("launch_options");
    const tab = options?.initial_tab;
    if (typeof tab === "string" && tab_names.includes(tab)) select_tab(tab);
    const focus = options?.initial_focus;
    if (typeof focus === "string") apply_launch_focus(focus);
  } catch {
    // Launch options only steer the first view; nothing to report.
  }
}

// Unsaved edits in either draft are dropped without a question. Never rejects.
export async function bootstrap() {
  try {
    set_status(tr("loading"), tr("fetchingState"));
    const state = await invoke_command("bootstrap_state");
    ui_state.originalConfig = deep_copy(state.config);
    ui_state.configDraft = deep_copy(state.config);
    ui_state.originalDictionary = deep_copy(state.user_dictionary);
    ui_state.dictionaryDraft = deep_copy(state.user_dictionary);
    ui_state.runtimeInfo = state.runtime;
    apply_ui_language(ui_state.configDraft?.ui_language ?? "English");
    view_hooks.populate_settings_form();
    view_hooks.render_excluded_processes();
    view_hooks.render_dictionary_entries();
    view_hooks.render_accepted_words();
    render_runtime_paths();
    render_summary();
    refresh_dirty_flags();
    await view_hooks.load_running_processes();
    await poll_runtime_status();
    show_bootstrap_status();
    activity_log("Bootstrap loaded from tq-ui-api.");
  } catch (error) {
    set_status("Error", String(error));
    activity_log(`Bootstrap failed: ${String(error)}`, true);
    return;
  }
  await apply_launch_options();
}

// Commands are sent whatever the runtime's state: the host only writes the command file.
export async function send_runtime_command(command) {
  try {
    await invoke_command(command);
  } catch (error) {
    activity_log(`Runtime command failed (${command}): ${String(error)}`, true);
    return;
  }
  activity_log(`Runtime command sent: ${command}`);
  setTimeout(poll_runtime_status, 300);
}

export async function stop_runtime() {
  try {
    await invoke_command("quit_runtime");
  } catch (error) {
    activity_log(`Stop runtime failed: ${String(error)}`, true);
    return;
  }
  activity_log("Stop command sent to runtime.");
  setTimeout(poll_runtime_status, 500);
}

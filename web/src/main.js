// Entry: wires the views into the shell, attaches the handlers, then starts loading and polling.
import { bootstrap, poll_runtime_status, send_runtime_command, stop_runtime } from "./shell.js";
import { select_tab } from "./tabs.js";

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

bootstrap();
setInterval(poll_runtime_status, 2000);

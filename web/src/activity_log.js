// The session log: newest entry first, kept only for the life of the page.
import { log_entry_text } from "./templates/status_texts.js";

export function activity_log(text, failure = false) {
  const entry = document.createElement("div");
  entry.className = failure ? "log-entry error" : "log-entry";
  // Log messages are English in every interface language, and each entry reads as an English line.
  entry.lang = "en";
  entry.dir = "ltr";
  entry.textContent = log_entry_text(new Date().toLocaleTimeString(), text);
  document.getElementById("log").prepend(entry);
}

// Pill and status-line texts. Pure: the text lookup is passed in.

// " | PID: " is the same in every language. The running line is given as parts (see set_parts), the
// backend between its label and the process id.
export function poll_status_texts(status, t) {
  if (!status.is_running) {
    return { pill: t("offline"), line: t("statusOfflineLine") };
  }
  return {
    pill: status.is_paused ? t("paused") : t("running"),
    line: [`${t("backend")}: `, String(status.backend), ` | PID: ${status.process_id ?? t("na")}`],
  };
}

// The texts after a bootstrap, from the asset report and the last status; null without a report.
export function bootstrap_status_texts(runtime_info, runtime_status, t) {
  if (runtime_info === null) return null;
  const assets_ready = runtime_info.model_present === true && runtime_info.charmap_present === true;
  if (runtime_status === null || !runtime_status.is_running) {
    return {
      pill: t("offline"),
      line: assets_ready ? t("statusOfflineAssets") : t("statusOfflineIncomplete"),
    };
  }
  return assets_ready
    ? { pill: t("ready"), line: t("statusReady") }
    : { pill: t("running"), line: t("statusRunningIncomplete") };
}

export function log_entry_text(time_text, message) {
  return `[${time_text}] ${message}`;
}

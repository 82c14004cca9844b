// Markup and list rows of the Overview and Diagnostics panels. Pure: values and the text lookup in,
// text out; everything placed into markup is escaped.
import { escape_html } from "../escape.js";
import { value_html } from "../value_text.js";

// Two decimals, a tie at the third decimal going to the larger value (0.125 → 0.13, -0.125 → -0.12).
// Rounds the shortest decimal form, so a value read as 0.345 shows 0.35 rather than its binary 0.34499….
export function format_threshold(value) {
  const number = Number(value);
  if (!Number.isFinite(number)) return String(number);
  const text = String(Math.abs(number));
  if (text.includes("e")) {
    // Exponent forms are either far below 0.005 or far above any sensible threshold.
    return Math.abs(number) < 1 ? (0).toFixed(2) : number.toFixed(2);
  }
  const [whole, fraction = ""] = text.split(".");
  const shifted = Number(`${whole}${fraction.slice(0, 2).padEnd(2, "0")}.${fraction.slice(2) || "0"}`);
  const hundredths = Math.round(number < 0 ? -shifted : shifted);
  const digits = String(Math.abs(hundredths)).padStart(3, "0");
  const sign = hundredths < 0 ? "-" : "";
  return `${sign}${digits.slice(0, -2)}.${digits.slice(-2)}`;
}

function count_of(list) {
  return Array.isArray(list) ? list.length : 0;
}

// A text given as parts (see set_parts): every odd part is an outside value, isolated in a <bdi>
// value box.
export function parts_html(parts) {
  if (typeof parts === "string") return escape_html(parts);
  return parts.map((part, i) => (i % 2 === 1 ? value_html("bdi", part) : `<span>${escape_html(part)}</span>`))
    .join("");
}

function summary_card([label, value, note]) {
  return `<div class="summary-card"><span>${escape_html(label)}</span>` +
    `<strong>${escape_html(value)}</strong><small>${parts_html(note)}</small></div>`;
}

// Label, value and note of each of the four cards. The hotkey and the backend come from the files
// and are kept apart from their labels as parts.
export function summary_card_texts(config, dictionary, status, t) {
  const running = status !== null && status.is_running;
  const runtime_value = running ? (status.is_paused ? t("paused") : t("live")) : t("offline");
  const backend = status === null ? t("unknown") : status.backend;
  return [
    [t("labelModeCard"), config.mode, [`${t("hotkey")}: `, config.hotkey]],
    [t("labelRuntimeCard"), runtime_value, [`${t("backend")}: `, backend]],
    [t("labelDictionaryCard"), `${count_of(dictionary.entries)} ${t("entries")}`,
      `${count_of(dictionary.excluded)} ${t("exclusions")}`],
    [t("labelBufferCard"), String(config.buffer_size),
      `${t("threshold")}: ${format_threshold(config.confidence_threshold)}`],
  ].map((texts) => texts.map((text) => (Array.isArray(text) ? text.map(String) : String(text))));
}

export function summary_cards_html(config, dictionary, status, t) {
  return summary_card_texts(config, dictionary, status, t).map(summary_card).join("");
}

// The badge is a table text and goes in as it is.
function health_row(ok, label, badge, detail) {
  return `<div class="health-row ${ok ? "ok" : "warn"}"><strong>${escape_html(label)}</strong>` +
    `<span class="badge">${badge}</span><p>${escape_html(detail)}</p></div>`;
}

export function health_rows_html(runtime_info, dictionary, t) {
  const model = runtime_info.model_present === true;
  const charmap = runtime_info.charmap_present === true;
  const entry_count = dictionary === null ? 0 : count_of(dictionary.entries);
  return [
    health_row(model, t("modelAsset"), model ? t("ready") : t("attention"),
      model ? t("modelOk") : t("modelMissing")),
    health_row(charmap, t("charmapAsset"), charmap ? t("ready") : t("attention"),
      charmap ? t("charmapOk") : t("charmapMissing")),
    health_row(true, t("dictLayer"), t("ready"), t("customEntries", entry_count)),
  ].join("");
}

// Label/value pairs of the status lists. Only a missing or null value falls back.
export function runtime_status_pairs(status, config, t, format_date_time) {
  const yes_no = (flag) => (flag ? t("yes") : t("no"));
  const config_mode = config?.mode ?? t("unknown");
  if (status === null) {
    return [
      [t("labelRunning"), t("no")],
      [t("labelPaused"), t("no")],
      [t("labelModeKey"), config_mode],
      [t("labelBackend"), t("unknown")],
      [t("labelProcessId"), t("na")],
      [t("labelUpdated"), t("na")],
    ];
  }
  return [
    [t("labelRunning"), yes_no(status.is_running)],
    [t("labelPaused"), yes_no(status.is_paused)],
    [t("labelModeKey"), status.mode ?? config_mode],
    [t("labelBackend"), status.backend ?? t("unknown")],
    [t("labelProcessId"), status.process_id ?? t("na")],
    [t("labelUpdated"), status.updated_at_unix_ms == null ? t("na") : format_date_time(status.updated_at_unix_ms)],
  ];
}

export function runtime_path_pairs(info, t) {
  const yes_no = (flag) => (flag ? t("yes") : t("no"));
  return [
    [t("labelCurrentOs"), info.current_os],
    [t("labelExecutableDir"), info.executable_dir],
    [t("labelConfigPath"), info.config_path],
    [t("labelUserDict"), info.user_dictionary_path],
    [t("labelModelPath"), info.model_path],
    [t("labelModelPresent"), yes_no(info.model_present)],
    [t("labelCharmapPath"), info.charmap_path],
    [t("labelCharmapPresent"), yes_no(info.charmap_present)],
  ];
}

// Local date and time with seconds, in the web view's own locale whatever the interface language:
// what Date's toLocaleString gives, through one formatter kept for the page's life, since building
// the formatter anew took most of a poll's script time. The last text is kept too, as a running
// runtime's time stamp changes once a second at most and polls repeat it.
let date_time_format = null;
let last_formatted = { unix_ms: null, text: "" };

export function format_date_time(unix_ms) {
  if (last_formatted.unix_ms === unix_ms) return last_formatted.text;
  const date = new Date(Number(unix_ms));
  let text;
  if (Number.isNaN(date.getTime())) {
    text = String(date);
  } else {
    date_time_format ??= new Intl.DateTimeFormat(undefined, {
      year: "numeric", month: "numeric", day: "numeric", hour: "numeric", minute: "numeric", second: "numeric",
    });
    text = date_time_format.format(date);
  }
  last_formatted = { unix_ms, text };
  return text;
}

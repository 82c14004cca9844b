import { test } from "node:test";
import assert from "node:assert/strict";
import {
  format_threshold, summary_cards_html, health_rows_html, runtime_status_pairs, runtime_path_pairs,
  format_date_time,
} from "../src/templates/overview_html.js";
import { poll_status_texts, bootstrap_status_texts, log_entry_text } from "../src/templates/status_texts.js";
import { text_tables, lookup_text } from "../src/i18n.js";

const t = (key, ...values) => lookup_text(text_tables, "en", key, ...values);
const hostile = `<img src=x onerror=alert(1)>&"`;
const hostile_escaped = "&lt;img src=x onerror=alert(1)&gt;&amp;&quot;";

test("the threshold has two decimals and a tie goes to the larger value", () => {
  const cases = [
    [0.125, "0.13"], [0.1, "0.10"], [0.345, "0.35"], [0.995, "1.00"], [1, "1.00"], [0, "0.00"],
    [0.7, "0.70"], [0.004, "0.00"], [1e-7, "0.00"], [-0.125, "-0.12"], [-0.126, "-0.13"],
    [-0.001, "0.00"], ["0.5", "0.50"], [NaN, "NaN"], ["high", "NaN"], [undefined, "NaN"],
  ];
  for (const [value, expected] of cases) assert.equal(format_threshold(value), expected, String(value));
});

test("the four summary cards show the drafts and the last status", () => {
  const config = { mode: "Both", hotkey: "Pause", buffer_size: 64, confidence_threshold: 0.125 };
  const dictionary = { entries: [{ from: "a", to: "b" }], excluded: ["x", "y"] };
  const card = (label, value, note) =>
    `<div class="summary-card"><span>${label}</span><strong>${value}</strong><small>${note}</small></div>`;
  // The hotkey and the backend come from files: each is isolated from its label.
  const valued = (label, value) => `<span>${label}: </span><bdi dir="auto" title="${value}">${value}</bdi>`;
  const cases = [
    [null, card("Runtime", "Offline", valued("Backend", "Unknown"))],
    [{ is_running: false, is_paused: false, backend: "unknown" }, card("Runtime", "Offline", valued("Backend", "unknown"))],
    [{ is_running: true, is_paused: false, backend: "hook" }, card("Runtime", "Live", valued("Backend", "hook"))],
    [{ is_running: true, is_paused: true, backend: "hook" }, card("Runtime", "Paused", valued("Backend", "hook"))],
  ];
  for (const [status, runtime_card] of cases) {
    assert.equal(summary_cards_html(config, dictionary, status, t),
      card("Mode", "Both", valued("Hotkey", "Pause")) + runtime_card +
      card("Dictionary", "1 entries", "2 exclusions") + card("Buffer", "64", "Threshold: 0.13"),
      JSON.stringify(status));
  }
});

test("summary cards escape hostile texts", () => {
  const html = summary_cards_html({ mode: "Auto", hotkey: hostile, buffer_size: 8, confidence_threshold: 0.1 },
    { entries: [], excluded: [] }, { is_running: true, is_paused: false, backend: hostile }, t);
  assert.ok(!html.includes("<img"), html);
  assert.ok(html.includes(`Hotkey: </span><bdi dir="auto" title="${hostile_escaped}">${hostile_escaped}</bdi>`), html);
  assert.ok(html.includes(`Backend: </span><bdi dir="auto" title="${hostile_escaped}">${hostile_escaped}</bdi>`), html);
});

test("asset rows: ok or warn per asset, the dictionary layer always ready", () => {
  const rows = health_rows_html({ model_present: true, charmap_present: false }, { entries: [1, 2, 3] }, t);
  assert.equal(rows,
    '<div class="health-row ok"><strong>Model Asset</strong><span class="badge">Ready</span>' +
    "<p>model.onnx is available next to the executable.</p></div>" +
    '<div class="health-row warn"><strong>Charmap Asset</strong><span class="badge">Attention</span>' +
    "<p>charmap.json is missing next to the executable.</p></div>" +
    '<div class="health-row ok"><strong>Dictionary Layer</strong><span class="badge">Ready</span>' +
    "<p>3 custom entries are currently loaded into the draft.</p></div>");
  const no_draft = health_rows_html({ model_present: false, charmap_present: false }, null, t);
  assert.equal(no_draft.match(/health-row warn/g).length, 2);
  assert.ok(no_draft.includes("<p>0 custom entries are currently loaded into the draft.</p>"));
});

test("status rows fall back only for a missing status or a null value", () => {
  const when = (ms) => `time:${ms}`;
  const labels = ["Running", "Paused", "Mode", "Backend", "Process ID", "Updated"];
  const cases = [
    [null, { mode: "Manual" }, ["No", "No", "Manual", "Unknown", "n/a", "n/a"]],
    [null, null, ["No", "No", "Unknown", "Unknown", "n/a", "n/a"]],
    [{ is_running: true, is_paused: true, mode: "Auto", backend: "x", process_id: 42, updated_at_unix_ms: 5 },
      { mode: "Manual" }, ["Yes", "Yes", "Auto", "x", 42, "time:5"]],
    [{ is_running: true, is_paused: false, mode: null, backend: "", process_id: null, updated_at_unix_ms: 0 },
      { mode: "Both" }, ["Yes", "No", "Both", "", "n/a", "time:0"]],
    [{ is_running: false, is_paused: false, mode: null, backend: "unknown", process_id: null, updated_at_unix_ms: 7 },
      {}, ["No", "No", "Unknown", "unknown", "n/a", "time:7"]],
  ];
  for (const [status, config, values] of cases) {
    assert.deepEqual(runtime_status_pairs(status, config, t, when), labels.map((label, i) => [label, values[i]]),
      JSON.stringify(status));
  }
});

test("path rows list the report as given", () => {
  const info = {
    current_os: "linux", executable_dir: "/opt/q", config_path: `/c/${hostile}`, user_dictionary_path: "/d",
    model_path: "/opt/q/model.onnx", model_present: true, charmap_path: "/opt/q/charmap.json", charmap_present: false,
  };
  assert.deepEqual(runtime_path_pairs(info, t), [
    ["Current OS", "linux"], ["Executable Dir", "/opt/q"], ["Config Path", `/c/${hostile}`], ["User Dictionary", "/d"],
    ["Model Path", "/opt/q/model.onnx"], ["Model Present", "Yes"], ["Charmap Path", "/opt/q/charmap.json"],
    ["Charmap Present", "No"],
  ]);
});

test("pill and line after a poll; a running line keeps the backend apart from its label and the PID", () => {
  const cases = [
    [{ is_running: false, is_paused: true, backend: "x", process_id: 1 },
      "Offline", "Minimal app is not currently reporting itself as running."],
    [{ is_running: true, is_paused: false, backend: "x", process_id: 42 }, "Running", ["Backend: ", "x", " | PID: 42"]],
    [{ is_running: true, is_paused: true, backend: "x", process_id: null }, "Paused", ["Backend: ", "x", " | PID: n/a"]],
    [{ is_running: true, is_paused: false, backend: "", process_id: 0 }, "Running", ["Backend: ", "", " | PID: 0"]],
  ];
  for (const [status, pill, line] of cases) assert.deepEqual(poll_status_texts(status, t), { pill, line });
  const german = (key) => lookup_text(text_tables, "de", key);
  assert.deepEqual(poll_status_texts({ is_running: true, is_paused: false, backend: "x", process_id: null }, german),
    { pill: "Läuft", line: ["Backend: ", "x", " | PID: n/v"] });
});

test("pill and line after a bootstrap", () => {
  const ready = { model_present: true, charmap_present: true };
  const partial = { model_present: true, charmap_present: false };
  const running = { is_running: true, is_paused: true };
  const stopped = { is_running: false, is_paused: false };
  const cases = [
    [ready, null, "Offline", "Runtime assets are ready, but the minimal app is not running."],
    [ready, stopped, "Offline", "Runtime assets are ready, but the minimal app is not running."],
    [partial, null, "Offline", "Runtime assets are incomplete and the minimal app is offline."],
    [ready, running, "Ready", "Runtime is connected and model-side assets are present."],
    [partial, running, "Running", "Runtime is connected, but model-side assets are incomplete."],
  ];
  for (const [info, status, pill, line] of cases) {
    assert.deepEqual(bootstrap_status_texts(info, status, t), { pill, line });
  }
  assert.equal(bootstrap_status_texts(null, running, t), null);
});

test("a log entry is the time in brackets, a blank and the message", () => {
  assert.equal(log_entry_text("19:40:01", "Bootstrap loaded from tq-ui-api."), "[19:40:01] Bootstrap loaded from tq-ui-api.");
});

test("a time stamp reads as Date's own local text, repeated or not, and an out-of-range one as Invalid Date", () => {
  const stamps = [1700000000123, 1700000000123, 0, -86400000, 1700000001123, 8.64e15, 1700000000123];
  for (const ms of stamps) assert.equal(format_date_time(ms), new Date(ms).toLocaleString());
  for (const ms of [8.64e15 + 1, Number.MAX_SAFE_INTEGER, 1700000000123]) {
    assert.equal(format_date_time(ms), new Date(ms).toLocaleString());
  }
  assert.equal(format_date_time(8.64e15 + 1), "Invalid Date");
});

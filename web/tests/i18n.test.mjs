import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { tr, lookup_text, ui_language_code, text_direction, text_tables, ui_languages, set_current_language }
  from "../src/i18n.js";

const untranslated = [
  "labelUndoHotkey", "labelTranslitHotkey", "labelPauseHotkey", "labelSuggestionHotkey",
  "labelSuggestionUpHotkey", "labelSuggestionDownHotkey", "labelAcceptWordHotkey",
  "labelSuggestionToggleHotkey", "labelSuggestionsEnabled", "sectionSuggestionHotkeys",
];

test("lookup falls back from the table to English to the key itself", () => {
  const tables = {
    en: { hello: "Hello", both: "Both (en)", count: (n) => `${n} items` },
    de: { both: "Beide", count: (n) => `${n} Stück` },
  };
  const cases = [
    ["de", "both", [], "Beide"],
    ["de", "hello", [], "Hello"],
    ["de", "nowhere", [], "nowhere"],
    ["xx", "both", [], "Both (en)"],
    ["de", "count", [3], "3 Stück"],
    ["en", "hello", [1, 2], "Hello"],
    ["de", "toString", [], "toString"],
  ];
  for (const [code, key, values, expected] of cases) {
    assert.equal(lookup_text(tables, code, key, ...values), expected, `${code}/${key}`);
  }
});

test("ui_language_code maps the four names and defaults to English", () => {
  const cases = [
    ["English", "en"], ["Russian", "ru"], ["German", "de"], ["Hebrew", "he"],
    ["hebrew", "en"], ["", "en"], [null, "en"], [undefined, "en"], ["constructor", "en"],
  ];
  for (const [name, code] of cases) assert.equal(ui_language_code(name), code, String(name));
});

test("the interface languages are the core's; Hebrew alone is written right to left", () => {
  const header = readFileSync(new URL("../../tq-ui-api/include/tq/api/ui_languages.hpp", import.meta.url), "utf8");
  const core = [...header.matchAll(/UiLanguage\{UiLang::\w+, "([^"]+)", "([^"]+)", 0x[0-9A-Fa-f]+\}/g)]
    .map(([, name, code]) => `${name}=${code}`);
  assert.ok(core.length > 0, "the core's list is read");
  assert.deepEqual(ui_languages.map(({ name, code }) => `${name}=${code}`).sort(), core.sort());
  const directions = [["en", "ltr"], ["ru", "ltr"], ["de", "ltr"], ["he", "rtl"], ["xx", "ltr"]];
  for (const [code, direction] of directions) assert.equal(text_direction(code), direction, code);
});

test("the tables hold the English keys: all in Russian, all but the ten in German and Hebrew", () => {
  const english = Object.keys(text_tables.en);
  assert.equal(english.length, 134);
  assert.deepEqual(Object.keys(text_tables.ru).sort(), [...english].sort());
  for (const code of ["de", "he"]) {
    const expected = english.filter((key) => !untranslated.includes(key)).sort();
    assert.deepEqual(Object.keys(text_tables[code]).sort(), expected, code);
  }
  for (const [code, table] of Object.entries(text_tables)) {
    for (const [key, entry] of Object.entries(table)) {
      const kind = typeof text_tables.en[key];
      assert.equal(typeof entry, kind, `${code}/${key}`);
      if (kind === "string") assert.ok(entry.trim().length > 0, `${code}/${key}`);
    }
  }
});

test("tr uses the current language and fills templates", () => {
  const cases = [
    ["en", "customEntries", [4], "4 custom entries are currently loaded into the draft."],
    ["en", "entriesShown", [2, 5, 1], "2/5 entries shown • 1 excluded terms"],
    ["ru", "customEntries", [4], "Загружено 4 пользовательских записей."],
    ["ru", "entriesShown", [2, 5, 1], "2/5 записей показано • 1 исключено"],
    ["de", "excludedShownTpl", [1, 3], "1/3 angezeigt"],
    ["he", "entriesShown", [2, 5, 1], "2/5 רשומות מוצגות • 1 מוחרגות"],
    ["de", "navOverview", [], "Übersicht"],
    ["he", "btnStopRuntime", [], "עצור מנוע"],
    ["ru", "na", [], "н/д"],
    ["de", "recordingBtn", [], "Taste drücken…"],
    ["de", "labelAcceptWordHotkey", [], "Accept wordform as correct"],
    ["he", "sectionSuggestionHotkeys", [], "Suggestion Hotkeys"],
    ["ru", "labelAcceptWordHotkey", [], "Принять словоформу как верную"],
    ["he", "noSuchKey", [], "noSuchKey"],
  ];
  try {
    for (const [code, key, values, expected] of cases) {
      set_current_language(code);
      assert.equal(tr(key, ...values), expected, `${code}/${key}`);
    }
  } finally {
    set_current_language("en");
  }
});

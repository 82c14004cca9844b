// Text lookup by key in the current interface language.
import { en } from "./texts/en.js";
import { ru } from "./texts/ru.js";
import { de } from "./texts/de.js";
import { he } from "./texts/he.js";

// The interface languages: the UiLang name, the code of its text table (also the page's language
// attribute), the table and the writing direction. A test holds the names and codes to the core's
// list of interface languages.
export const ui_languages = [
  { name: "English", code: "en", table: en, direction: "ltr" },
  { name: "Russian", code: "ru", table: ru, direction: "ltr" },
  { name: "German", code: "de", table: de, direction: "ltr" },
  { name: "Hebrew", code: "he", table: he, direction: "rtl" },
];

export const text_tables = Object.fromEntries(ui_languages.map(({ code, table }) => [code, table]));

let current_language = "en";

export function get_current_language() {
  return current_language;
}

export function set_current_language(code) {
  current_language = code;
}

export function ui_language_code(name) {
  return ui_languages.find((language) => language.name === name)?.code ?? "en";
}

export function text_direction(code) {
  return ui_languages.find((language) => language.code === code)?.direction ?? "ltr";
}

// Missing key → the English entry → the key itself. Templates take their values in a fixed order.
export function lookup_text(tables, code, key, ...values) {
  const table = Object.hasOwn(tables, code) ? tables[code] : tables.en;
  let entry;
  if (Object.hasOwn(table, key)) entry = table[key];
  else if (Object.hasOwn(tables.en, key)) entry = tables.en[key];
  else return key;
  return typeof entry === "function" ? entry(...values) : entry;
}

export function tr(key, ...values) {
  return lookup_text(text_tables, current_language, key, ...values);
}

// Text lookup by key in the current interface language.
import { en } from "./texts/en.js";
import { ru } from "./texts/ru.js";
import { de } from "./texts/de.js";
import { he } from "./texts/he.js";

export const text_tables = { en, ru, de, he };

let current_language = "en";

export function get_current_language() {
  return current_language;
}

export function set_current_language(code) {
  current_language = code;
}

const language_codes = { English: "en", Russian: "ru", German: "de", Hebrew: "he" };

export function ui_language_code(name) {
  return Object.hasOwn(language_codes, name) ? language_codes[name] : "en";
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

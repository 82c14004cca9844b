// What a value box shows of a value from a file, the runtime or the system, and its hover text.
// Pure: texts in, texts and markup out.
import { escape_html } from "./escape.js";

// A box holds at most this many characters of its value. The web view lays out and paints, and a
// drag selects through, every character a box holds, and a long right-to-left text with digits (many
// direction runs) took minutes to select at 100,000 characters; the longest path a Linux system
// hands out still fits whole.
export const SHOWN_CHARS = 4096;

// The hover text of a box: the value, or the start of a longer one.
export const TITLE_CHARS = 1000;

// Marks the end of a value that was cut short.
export const CUT_MARK = "…";

// `text` when it has at most `limit` characters, else its first `limit` (one fewer where that would
// split a surrogate pair) and the cut mark.
export function bounded(text, limit) {
  if (text.length <= limit) return text;
  const code = text.charCodeAt(limit - 1);
  const end = code >= 0xd800 && code <= 0xdbff ? limit - 1 : limit;
  return text.slice(0, end) + CUT_MARK;
}

// Where `offset` into `shown`, what a box or field shows of `value`, lies in `value`: the same within
// the shown start, the value's end on or after the cut mark.
export function whole_offset(offset, shown, value) {
  if (shown === value) return offset;
  return offset <= shown.length - CUT_MARK.length ? offset : value.length;
}

// What a box shows of `value`, its title, and whether the box holds less than the value.
export function value_texts(value) {
  const text = String(value);
  const shown = bounded(text, SHOWN_CHARS);
  return { text, shown, title: bounded(text, TITLE_CHARS), cut: shown !== text };
}

// A value box as markup: `<tag>` reading in the direction of its own text (so a left-to-right value
// shows its start in a right-to-left page and the reverse), with its title, and the whole value in
// `data-value` when the box holds less (a copy takes it from there). `attributes` is markup to add.
export function value_html(tag, value, attributes = "") {
  const { text, shown, title, cut } = value_texts(value);
  const whole = cut ? ` data-value="${escape_html(text)}"` : "";
  return `<${tag} dir="auto" title="${escape_html(title)}"${whole}${attributes}>${escape_html(shown)}</${tag}>`;
}

// What a copy of the characters `start` to `end` of a field showing `shown` for `whole` holds: what
// it selects, or, once it takes in the cut mark, from its start to the end of the whole value.
export function field_copy_text(whole, shown, start, end) {
  const kept = shown.length - CUT_MARK.length;
  if (shown === whole || end <= kept) return shown.slice(start, end);
  return whole.slice(Math.min(start, kept));
}

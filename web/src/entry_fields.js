// The entry list's text fields hold at most the start of a long value, as a value box does, until
// the user edits one: the web view hit-tests and selects through every character a field holds, and
// in a field of 100,000 right-to-left characters broken by digits each mouse event took a second or
// more. The first key, paste, cut or drop in such a field puts the whole value in, with the caret
// and selection where they were (on or after the cut mark: at the value's end), before the edit
// applies; the field shows the start again once it loses the focus. A copy of a selection that
// reaches the cut mark holds the rest of the value.
import { bounded, field_copy_text, SHOWN_CHARS, whole_offset } from "./value_text.js";

// Whether `field` shows only the start of its value; no edit of it may reach the draft then.
export const shows_part = (field) => field.hasAttribute("data-partial");

// Keys that leave the value as it is: moving the focus, modifiers, Enter (which does nothing here),
// the menu key, copying and selecting all.
const PASSIVE_KEYS = new Set([
  "Tab", "Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "Escape", "Enter", "ContextMenu",
]);
const passive = (event) =>
  PASSIVE_KEYS.has(event.key) || ((event.ctrlKey || event.metaKey) && ["c", "C", "a", "A", "Insert"].includes(event.key));

function shown_field(target) {
  return target instanceof HTMLInputElement && shows_part(target) ? target : null;
}

// `value_of(field)` is the whole value a field of `list` stands for, or null when it has none.
export function attach_entry_fields(list, value_of) {
  const show_whole = (field) => {
    const value = value_of(field);
    if (value === null) return;
    const shown = field.value;
    const { selectionStart: start, selectionEnd: end, selectionDirection: direction } = field;
    field.value = value;
    field.removeAttribute("data-partial");
    field.setSelectionRange(whole_offset(start, shown, value), whole_offset(end, shown, value), direction);
  };
  list.addEventListener("keydown", (event) => {
    const field = shown_field(event.target);
    if (field !== null && !passive(event)) show_whole(field);
  });
  for (const type of ["paste", "cut", "drop"]) {
    list.addEventListener(type, (event) => {
      const field = shown_field(event.target);
      if (field !== null) show_whole(field);
    });
  }
  // Any other edit of a field that still shows a part (a menu's command, say) is refused, and the
  // whole value put in for the next one.
  list.addEventListener("beforeinput", (event) => {
    const field = shown_field(event.target);
    if (field === null) return;
    event.preventDefault();
    show_whole(field);
  });
  list.addEventListener("copy", (event) => {
    const field = shown_field(event.target);
    const value = field === null ? null : value_of(field);
    if (value === null || event.clipboardData === null || field.selectionStart === field.selectionEnd) return;
    event.clipboardData.setData("text/plain", field_copy_text(value, field.value, field.selectionStart, field.selectionEnd));
    event.preventDefault();
  });
  // Only when the focus moves on within the page: while the window is away the field keeps the
  // focus, and the caret where it was.
  list.addEventListener("focusout", (event) => {
    const field = event.target;
    if (!(field instanceof HTMLInputElement) || !field.hasAttribute("data-field") || shows_part(field)) return;
    if (field.value.length <= SHOWN_CHARS || document.activeElement === field) return;
    field.value = bounded(field.value, SHOWN_CHARS);
    field.setAttribute("data-partial", "");
  });
}

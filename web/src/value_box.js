// Value boxes in the page: each holds at most the start of its value (see value_text.js), and a copy
// of a selection that reaches a box holding less takes the whole value in its place. A read-only
// text field showing such a value is a box of the same kind.
import { value_texts, field_copy_text, CUT_MARK } from "./value_text.js";

function set_attribute(element, name, value) {
  if (value === null) {
    if (element.hasAttribute(name)) element.removeAttribute(name);
  } else if (element.getAttribute(name) !== value) {
    element.setAttribute(name, value);
  }
}

// Writes `value` into the box (a <bdi>, or a box styled to read in its text's direction), its text
// and attributes only where they differ, so a poll that repeats a value touches nothing.
export function set_value(element, value) {
  const { text, shown, title, cut } = value_texts(value);
  if (element.textContent !== shown) element.textContent = shown;
  set_attribute(element, "title", title);
  set_attribute(element, "data-value", cut ? text : null);
}

// Writes `value` into a read-only text field the way `set_value` writes a box. The field's own text
// is only for showing: whatever edits or saves the value takes it from where it is kept, never from
// the field.
export function set_field_value(field, value) {
  const { text, shown, title, cut } = value_texts(value);
  if (field.value !== shown) field.value = shown;
  set_attribute(field, "title", title);
  set_attribute(field, "data-value", cut ? text : null);
}

// The clipboard text of a copy inside a focused field holding less than its value, or null.
function field_copy(field) {
  if (!(field instanceof HTMLInputElement) || !field.hasAttribute("data-value")) return null;
  const { selectionStart: start, selectionEnd: end } = field;
  if (start === null || end === null || start === end) return null;
  return field_copy_text(field.getAttribute("data-value"), field.value, start, end);
}

// Cut marks in the page's text of `range` up to the end of `box`, counted in the text nodes on the
// way that the page draws (a copy leaves out the others, such as those of a hidden tab).
function marks_until(range, box) {
  const part = range.cloneRange();
  part.setEndAfter(box);
  const walker = document.createTreeWalker(part.commonAncestorContainer, NodeFilter.SHOW_TEXT);
  let count = 0;
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    if (!part.intersectsNode(node) || !node.data.includes(CUT_MARK)) continue;
    if (node.parentElement === null || node.parentElement.getClientRects().length === 0) continue;
    const from = node === part.startContainer ? part.startOffset : 0;
    const to = node === part.endContainer ? part.endOffset : node.data.length;
    count += node.data.slice(from, to).split(CUT_MARK).length - 1;
  }
  return count;
}

// Index of the `n`th cut mark (1 for the first) in `text`.
function mark_index(text, n) {
  let index = -1;
  for (let i = 0; i < n; i += 1) index = text.indexOf(CUT_MARK, index + 1);
  return index;
}

// On a copy whose selection runs past the end of a box holding less than its value, puts the
// page's text of the selection on the clipboard with that box's cut mark replaced by the rest of
// the value, so the copy holds the value whole; any other copy is left to the web view. A selection
// that ends within the shown start of a box copies only what it covers, as usual.
export function attach_value_copy() {
  document.addEventListener("copy", (event) => {
    const in_field = field_copy(document.activeElement);
    if (in_field !== null && event.clipboardData !== null) {
      event.clipboardData.setData("text/plain", in_field);
      event.preventDefault();
      return;
    }
    const selection = document.getSelection();
    if (selection === null || selection.rangeCount !== 1 || event.clipboardData === null) return;
    const range = selection.getRangeAt(0);
    // A field's text is not the selection's: only boxes holding text of their own count here.
    const ends = [...document.querySelectorAll("[data-value]:not(input)")].filter((box) =>
      range.intersectsNode(box) && range.comparePoint(box, box.childNodes.length) === 0 && box.getClientRects().length > 0);
    if (ends.length === 0) return;
    // The selection's own text keeps the line breaks and spacing a plain copy has; a box's mark is
    // found by counting the marks drawn before it, which every box's text ends with.
    let text = selection.toString();
    const marks = ends.map((box) => [mark_index(text, marks_until(range, box)), box]);
    for (const [mark, box] of marks.reverse()) {
      if (mark < 0) continue;
      const shown = box.textContent.length - CUT_MARK.length;
      text = text.slice(0, mark) + box.getAttribute("data-value").slice(shown) + text.slice(mark + CUT_MARK.length);
    }
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  });
}

// Texts written into the page only where they differ, so a render that changes nothing touches no
// node, and a render that changes one value changes only that text.

// Beyond this length a text that would wrap shows only its first line (class "long-text"), so
// nothing it sits beside costs more for it, however long it is.
export const LONG_TEXT_LENGTH = 2000;

export function set_text(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

export function set_clipped_text(element, text) {
  set_text(element, text);
  const long = text.length > LONG_TEXT_LENGTH;
  if (element.classList.contains("long-text") !== long) element.classList.toggle("long-text", long);
}

// Rewrites the texts of `container`'s element children, each child's own children in order, from
// `rows` (one list of texts per child). Only a container of exactly that shape is patched; returns
// false otherwise, and the caller writes it anew.
export function patch_texts(container, rows) {
  const children = container.children;
  if (children.length !== rows.length) return false;
  for (let i = 0; i < rows.length; i += 1) {
    if (children[i].children.length !== rows[i].length) return false;
  }
  rows.forEach((texts, i) => {
    texts.forEach((text, j) => set_clipped_text(children[i].children[j], text));
  });
  return true;
}

// Texts written into the page only where they differ, so a render that changes nothing touches no
// node, and a render that changes one value changes only that text.
import { set_value } from "./value_box.js";

export function set_text(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// A text is either plain (one string, a table text) or a list of parts in which every odd part is a
// value from a file, the runtime or the system. Each value goes into a <bdi> of its own, a value box
// (see value_box.js): a value holding a direction override can reorder only itself, never the label
// or the fields after it. The element's textContent is the parts joined, up to the values' bounds.
export function set_parts(element, parts) {
  if (typeof parts === "string") {
    if (element.firstElementChild !== null) element.replaceChildren();
    set_text(element, parts);
    return;
  }
  const children = element.children;
  const shaped = element.childNodes.length === parts.length &&
    parts.every((_, i) => children[i]?.tagName === (i % 2 === 1 ? "BDI" : "SPAN"));
  if (!shaped) {
    element.replaceChildren(...parts.map((_, i) => document.createElement(i % 2 === 1 ? "bdi" : "span")));
  }
  parts.forEach((part, i) => (i % 2 === 1 ? set_value(children[i], part) : set_text(children[i], part)));
}

// Rewrites the texts of `container`'s element children, each child's own children in order, from
// `rows` (one list of texts per child; a text may be a list of parts, see set_parts). Only a
// container of exactly that shape is patched; returns false otherwise, and the caller writes it anew.
export function patch_texts(container, rows) {
  const children = container.children;
  if (children.length !== rows.length) return false;
  for (let i = 0; i < rows.length; i += 1) {
    if (children[i].children.length !== rows[i].length) return false;
  }
  rows.forEach((texts, i) => {
    texts.forEach((text, j) => set_parts(children[i].children[j], text));
  });
  return true;
}

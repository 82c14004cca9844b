import { test } from "node:test";
import assert from "node:assert/strict";
import { format_hotkey } from "../src/settings_hotkey.js";

const key = (value, mods = {}) => ({ key: value, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...mods });

test("format_hotkey", () => {
  const cases = [
    [key("P", { ctrlKey: true, shiftKey: true }), "Ctrl+Shift+P"],
    [key("t", { ctrlKey: true, altKey: true }), "Ctrl+Alt+t"],
    [key("ArrowRight"), "ArrowRight"],
    [key(" "), "Space"],
    [key(" ", { ctrlKey: true }), "Ctrl+Space"],
    [key("Enter"), "Enter"],
    [key("x", { metaKey: true, shiftKey: true, altKey: true, ctrlKey: true }), "Ctrl+Alt+Shift+Win+x"],
    [key("Shift", { shiftKey: true }), null],
    [key("Control", { ctrlKey: true, shiftKey: true }), null],
    [key("Alt", { altKey: true }), null],
    [key("Meta", { metaKey: true }), null],
    [key("+", { ctrlKey: true }), "Ctrl++"],
  ];
  for (const [event, expected] of cases) assert.equal(format_hotkey(event), expected, JSON.stringify(event));
});

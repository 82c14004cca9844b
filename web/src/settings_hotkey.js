// Hotkey text for a key press: modifiers in a fixed order, then the key value as the web
// view reports it. A modifier pressed alone gives null so the recorder keeps listening.

const MODIFIER_KEYS = new Set(["Control", "Alt", "Shift", "Meta"]);

export function format_hotkey(event) {
  if (MODIFIER_KEYS.has(event.key)) return null;
  const parts = [];
  if (event.ctrlKey) parts.push("Ctrl");
  if (event.altKey) parts.push("Alt");
  if (event.shiftKey) parts.push("Shift");
  if (event.metaKey) parts.push("Win");
  parts.push(event.key === " " ? "Space" : event.key);
  return parts.join("+");
}

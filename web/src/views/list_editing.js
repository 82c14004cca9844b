// Page wiring shared by the list editors of the Settings and Dictionary views: delegated row clicks,
// add fields with Enter, and filter fields.
import { ui_state } from "../state.js";
import { list_position, trim_lower } from "../list_rules.js";

const by_id = (id) => document.getElementById(id);

// One listener per list container: the row of the action button that was hit, if any.
export function clicked_row(event, action, row_attribute) {
  const button = event.target instanceof Element ? event.target.closest(`button[data-action="${action}"]`) : null;
  const row = button?.closest(`[${row_attribute}]`);
  return row && event.currentTarget.contains(row) ? row : null;
}

// Removes the item at the clicked row's draft position; the draft list is taken only once a row's
// button was hit. Returns false when the click hit no such button.
export function remove_clicked_item(event, action, row_attribute, draft_list) {
  const row = clicked_row(event, action, row_attribute);
  if (row === null) return false;
  const list = draft_list();
  const position = list_position(row.getAttribute(row_attribute), list.length);
  if (position >= 0) list.splice(position, 1);
  return true;
}

// Adds the add field's text with `add_to`; a blank field changes nothing and keeps its text, any
// other text is cleared, also when it was already listed. Returns false for a blank field.
export function add_from_field(input, normalize, add_to, draft_list) {
  if (normalize(input.value) === "") return false;
  add_to(draft_list(), input.value);
  input.value = "";
  return true;
}

export function on_enter(id, action) {
  by_id(id).addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    action();
  });
}

// Filter texts are kept trimmed and lower-cased. A changed filter shows its list from the first match,
// however far down the list was scrolled.
export function on_filter(id, state_key, render) {
  by_id(id).addEventListener("input", (event) => {
    ui_state[state_key] = trim_lower(event.target.value);
    render({ from_start: true });
  });
}

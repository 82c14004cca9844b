// Delegated list clicks: one listener per list container finds the row of the action button
// that was hit, if any.
export function clicked_row(event, action, row_attribute) {
  const button = event.target instanceof Element ? event.target.closest(`button[data-action="${action}"]`) : null;
  const row = button?.closest(`[${row_attribute}]`);
  return row && event.currentTarget.contains(row) ? row : null;
}

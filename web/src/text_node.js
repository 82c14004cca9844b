// A text written into an element that holds only a text: the text node already there takes the new
// characters and keeps its place, so a poll that changes a value changes one node's data instead of
// dropping the node and making another (with the layout boxes and the accessibility object the web
// view keeps for each node).
export function write_text(element, text) {
  const node = element.firstChild;
  if (text !== "" && node !== null && node === element.lastChild && node.nodeType === Node.TEXT_NODE) {
    node.data = text;
  } else {
    element.textContent = text;
  }
}

// Text made safe for markup. The apostrophe is left alone, so markup built from escaped text
// must put attribute values in double quotes.
export function escape_html(value) {
  return String(value)
    .replaceAll("&", "&amp;")
    .replaceAll("<", "&lt;")
    .replaceAll(">", "&gt;")
    .replaceAll('"', "&quot;");
}

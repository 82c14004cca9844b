#include "dict_entry_codec.hpp"

namespace tq::api::json {
namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The steps of read_plain_entry, inlined there (calls cost more than these few bytes).
// White space, then `c`.
[[gnu::always_inline]] inline bool take_char(const char*& p, const char* end, char c) {
  while (p != end && is_space(*p)) ++p;
  if (p == end || *p != c) return false;
  ++p;
  return true;
}

// After the opening quote: the name and its closing quote.
[[gnu::always_inline]] inline bool take_name(const char*& p, const char* end, std::string_view name) {
  if (static_cast<std::size_t>(end - p) <= name.size() || std::string_view(p, name.size()) != name ||
      p[name.size()] != '"') {
    return false;
  }
  p += name.size() + 1;
  return true;
}

// After the opening quote: a text without escapes, and its closing quote.
[[gnu::always_inline]] inline bool take_text(const char*& p, const char* end, bool stop_at_non_ascii,
                                             std::string_view& text) {
  const char* run_end = plain_run_end(p, end, stop_at_non_ascii);
  if (run_end == end || *run_end != '"') return false;
  text = std::string_view(p, static_cast<std::size_t>(run_end - p));
  p = run_end + 1;
  return true;
}

// A pair in the object form with its keys in field order, plain texts (no escapes) and nothing
// else, as the file's own writer lays it out: read here on a local pointer, without the general
// record machinery. Anything else is left untouched, from its first byte, to the general reader,
// which reads it by the same rules and gives its messages.
bool read_plain_entry(TextReader& r, DictEntryList& out) {
  const char* p = r.position();
  const char* const end = r.text_end();
  const bool ascii = !r.utf8_checked();
  std::string_view from;
  std::string_view to;
  if (!(take_char(p, end, '{') && take_char(p, end, '"') && take_name(p, end, "from") && take_char(p, end, ':') &&
        take_char(p, end, '"') && take_text(p, end, ascii, from) && take_char(p, end, ',') &&
        take_char(p, end, '"') && take_name(p, end, "to") && take_char(p, end, ':') && take_char(p, end, '"') &&
        take_text(p, end, ascii, to) && take_char(p, end, '}'))) {
    return false;
  }
  out.push_back({from, to});
  r.move_to(p);
  return true;
}

// A long list (a dictionary's 100,000 pairs) is given its room once, from the text left and what
// the pairs so far took of it (an eighth more, as later ones may be longer), instead of being
// regrown and copied again and again; a short estimate only costs the usual regrowth.
constexpr std::size_t kEstimateAt = 1024;
void reserve_estimate(const TextReader& r, DictEntryList& out, const char* start) {
  const auto used = static_cast<std::size_t>(r.position() - start);
  const std::size_t left = r.bytes_left();
  const std::size_t count = left * out.size() / used;
  const std::size_t bytes = left * out.text_size() / used;
  out.reserve(out.size() + count + count / 8, out.text_size() + bytes + bytes / 8);
}

}  // namespace

bool Codec<DictEntryList>::read(TextReader& r, DictEntryList& out) {
  out.clear();
  DictEntryText entry;
  return read_sequence(r, [&](const char* start) {
    if (out.size() == kEstimateAt) reserve_estimate(r, out, start);
    if (read_plain_entry(r, out)) return true;
    if (!Codec<DictEntryText>::read(r, entry)) return false;
    out.push_back({entry.from, entry.to});
    return true;
  });
}

bool Codec<DictEntryList>::read(Value v, DictEntryList& out, std::string& error) {
  if (!v.is_array()) {
    error = invalid_type(describe(v), "a sequence");
    return false;
  }
  out.clear();
  out.reserve(v.size());
  DictEntryText entry;
  for (const Value item : v.items()) {
    if (!Codec<DictEntryText>::read(item, entry, error)) return false;
    out.push_back({entry.from, entry.to});
  }
  return true;
}

void Codec<DictEntryList>::write(Writer& w, const DictEntryList& list) {
  w.begin_array();
  for (const DictEntry entry : list) {
    w.element();
    Codec<DictEntry>::write(w, entry);
  }
  w.end_array();
}

// Every pair costs the same around its texts, so the hint needs no walk over the list.
std::size_t Codec<DictEntryList>::size_hint(const DictEntryList& list, Writer::Layout layout, int depth) {
  const std::size_t per_entry = Writer::item_room(layout, depth + 1) + Codec<DictEntry>::size_hint({}, layout, depth + 1);
  return 1 + Writer::close_room(layout, depth) + list.size() * per_entry + list.text_size();
}

}  // namespace tq::api::json

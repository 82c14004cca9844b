#include "dict_entry_codec.hpp"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace tq::api::json {
namespace {

// Fixed text joined from its pieces when compiled.
struct LaidOutText {
  std::array<char, 32> bytes{};
  std::size_t size = 0;
  consteval LaidOutText(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      for (const char c : piece) bytes.at(size++) = c;
    }
  }
  constexpr operator std::string_view() const { return {bytes.data(), size}; }
};

// The writer's own layout of the pairs in "entries" (depth 2 of the file), their members one
// level deeper.
constexpr int kPairDepth = 2;
constexpr LaidOutText kNextPair{",", Writer::indented_line(kPairDepth)};
constexpr LaidOutText kFromKey{"{", Writer::indented_line(kPairDepth + 1), "\"from\": "};
constexpr LaidOutText kToKey{",", Writer::indented_line(kPairDepth + 1), "\"to\": "};
constexpr LaidOutText kPairClose{Writer::indented_line(kPairDepth), "}"};

// The steps of take_pair, inlined there (a call costs more than these few bytes).
[[gnu::always_inline]] inline bool take_literal(const char*& p, const char* end, std::string_view literal) {
  if (static_cast<std::size_t>(end - p) < literal.size() || std::memcmp(p, literal.data(), literal.size()) != 0) {
    return false;
  }
  p += literal.size();
  return true;
}

// After the opening quote: a text without escapes, and its closing quote. In text not known to
// be UTF-8 (the dictionary file's, checked as it is read) a text with bytes from 0x80 up must be.
[[gnu::always_inline]] inline bool take_text(const char*& p, const char* end, bool utf8_checked,
                                             std::string_view& text) {
  const char* run_end = utf8_checked ? plain_run_end(p, end, false) : utf8_run_end(p, end);
  if (run_end == nullptr || run_end == end || *run_end != '"') return false;
  text = std::string_view(p, static_cast<std::size_t>(run_end - p));
  p = run_end + 1;
  return true;
}

// One pair at `p` in exactly the writer's layout, with texts that need no escapes.
[[gnu::always_inline]] inline bool take_pair(const char*& p, const char* end, bool utf8_checked,
                                             std::string_view& from, std::string_view& to) {
  return take_literal(p, end, kFromKey) && take_literal(p, end, "\"") && take_text(p, end, utf8_checked, from) &&
         take_literal(p, end, kToKey) && take_literal(p, end, "\"") && take_text(p, end, utf8_checked, to) &&
         take_literal(p, end, kPairClose);
}

// A long list's room, once (see estimate_rest), for its pairs and their texts.
void reserve_estimate(DictEntryList& out, const char* start, const char* at, const char* end) {
  const auto used = static_cast<std::size_t>(at - start);
  const auto left = static_cast<std::size_t>(end - at);
  out.reserve(out.size() + estimate_rest(out.size(), used, left),
              out.text_size() + estimate_rest(out.text_size(), used, left));
}

// Pairs laid out exactly as the writer lays them out are read here, one after another while they
// come, on a local pointer and without the general record machinery: a saved dictionary is read
// at about the speed its bytes are scanned. Whatever else comes (another layout, an escape, the
// end of the list) is left untouched, from its first byte, to the general reader, which reads it
// by the same rules and gives its messages. Whether at least one pair was read.
bool read_laid_out_pairs(TextReader& r, DictEntryList& out, const char* start) {
  const char* p = r.position();
  const char* const end = r.text_end();
  const bool utf8_checked = r.utf8_checked();
  std::string_view from;
  std::string_view to;
  if (!take_pair(p, end, utf8_checked, from, to)) return false;
  for (;;) {
    if (out.size() == kEstimateAt) reserve_estimate(out, start, p, end);
    out.push_back({from, to});
    // The next pair's comma is taken only with the whole pair.
    const char* next = p;
    if (!take_literal(next, end, kNextPair) || !take_pair(next, end, utf8_checked, from, to)) break;
    p = next;
  }
  r.move_to(p);
  return true;
}

}  // namespace

bool Codec<DictEntryList>::read(TextReader& r, DictEntryList& out) {
  out.clear();
  DictEntryText entry;
  return read_sequence(r, [&](const char* start) {
    if (read_laid_out_pairs(r, out, start)) return true;
    if (out.size() == kEstimateAt) reserve_estimate(out, start, r.position(), r.text_end());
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
  if (w.layout() == Writer::Layout::Pretty && w.depth() == kPairDepth) {
    // The file's own layout: each pair as fixed texts around its two strings, the same bytes the
    // record writer gives, with less to decide per pair.
    bool first = true;
    for (const DictEntry entry : list) {
      w.laid_out(first ? std::string_view(kNextPair).substr(1) : kNextPair);
      first = false;
      w.laid_out(kFromKey);
      w.string(entry.from);
      w.laid_out(kToKey);
      w.string(entry.to);
      w.laid_out(kPairClose);
    }
  } else {
    for (const DictEntry entry : list) {
      w.element();
      Codec<DictEntry>::write(w, entry);
    }
  }
  w.end_array();
}

// Every pair costs the same around its texts, so the hint needs no walk over the list.
std::size_t Codec<DictEntryList>::size_hint(const DictEntryList& list, Writer::Layout layout, int depth) {
  const std::size_t per_entry = Writer::item_room(layout, depth + 1) + Codec<DictEntry>::size_hint({}, layout, depth + 1);
  return 1 + Writer::close_room(layout, depth) + list.size() * per_entry + list.text_size();
}

}  // namespace tq::api::json

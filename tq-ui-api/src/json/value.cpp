#include "tq/api/json/value.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>

#include "kept_storage.hpp"

namespace tq::api::json {
namespace {

bool starts_number(int c) { return c == '-' || (c >= '0' && c <= '9'); }

}  // namespace

// Reads the text into the document's tables with an explicit stack of open containers.
class DocumentBuilder {
 public:
  DocumentBuilder(Document& doc, std::string_view text) : doc_(doc), base_(doc.text_.data()), reader_(text) {}

  bool run() {
    if (!value()) return false;
    while (!open_.empty()) {
      const std::size_t top = open_.size() - 1;
      bool more = false;
      if (open_[top].object) {
        if (!reader_.next_key(open_[top].first, more)) return false;
        if (!more) {
          close_object(open_[top]);
          continue;
        }
        std::string_view key;
        if (!reader_.parse_string(key) || !reader_.parse_colon()) return false;
        Document::MemberSlot slot;
        slot.pooled = store(key, slot.key);
        slot.value = static_cast<std::uint32_t>(doc_.nodes_.size());
        pending_.push_back(slot);
      } else {
        if (!reader_.next_element(open_[top].first, more)) return false;
        if (!more) {
          close_array(open_[top]);
          continue;
        }
        ++doc_.nodes_[open_[top].node].count;
      }
      if (!value()) return false;
    }
    return reader_.parse_end();
  }

 private:
  struct Open {
    std::uint32_t node;
    bool object;
    bool first = true;
    std::size_t pending_begin = 0;  // this object's members in pending_
  };

  // Where a string's bytes are kept; true when in the pool (the reader decoded escapes).
  bool store(std::string_view bytes, Document::Text& out) {
    const char* text_end = base_ + doc_.text_.size();
    if (bytes.data() >= base_ && bytes.data() + bytes.size() <= text_end) {
      out = {static_cast<std::uint32_t>(bytes.data() - base_), static_cast<std::uint32_t>(bytes.size())};
      return false;
    }
    out = {static_cast<std::uint32_t>(doc_.pool_.size()), static_cast<std::uint32_t>(bytes.size())};
    doc_.pool_.append(bytes);
    return true;
  }

  // One value; a container is opened and left for run() to fill.
  bool value() {
    const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
    Document::Node node;
    const int c = reader_.peek_token();
    switch (c) {
      case 'n':
        reader_.eat();
        if (!reader_.parse_ident("ull")) return false;
        node.kind = ValueKind::Null;
        break;
      case 't':
      case 'f':
        reader_.eat();
        if (!reader_.parse_ident(c == 't' ? std::string_view("rue") : std::string_view("alse"))) return false;
        node.kind = ValueKind::Boolean;
        node.boolean = c == 't';
        break;
      case '"': {
        reader_.eat();
        std::string_view text;
        if (!reader_.parse_string(text)) return false;
        node.kind = ValueKind::String;
        node.pooled = store(text, node.text);
        break;
      }
      case '[':
      case '{':
        reader_.eat();
        node.kind = c == '[' ? ValueKind::Array : ValueKind::Object;
        node.count = 0;
        doc_.nodes_.push_back(node);
        open_.push_back({index, c == '{', true, pending_.size()});
        return true;
      default: {
        if (!starts_number(c)) return reader_.fail_peeked(c == TextReader::kEnd ? Syntax::EofWhileParsingValue
                                                                                : Syntax::ExpectedValue);
        const char* start = reader_.position();
        Number n;
        if (!reader_.parse_number(n)) return false;
        if (n.kind == Number::Kind::Unsigned) {
          node.kind = ValueKind::Unsigned;
          node.unsigned_value = n.unsigned_value;
        } else if (n.kind == Number::Kind::Negative) {
          node.kind = ValueKind::Signed;
          node.signed_value = n.negative_value;
        } else if (std::string_view(start, static_cast<std::size_t>(reader_.position() - start)) == "-0") {
          // An integer text with a minus sign is signed, even when it is zero.
          node.kind = ValueKind::Signed;
          node.signed_value = 0;
        } else {
          node.kind = ValueKind::Float;
          node.float_value = n.float_value;
        }
      }
    }
    node.end = index + 1;
    doc_.nodes_.push_back(node);
    return true;
  }

  void close_array(const Open& open) {
    reader_.eat();
    doc_.nodes_[open.node].end = static_cast<std::uint32_t>(doc_.nodes_.size());
    open_.pop_back();
  }

  // Orders the members by key, keeps the last of each repeated key, and moves them to the document.
  void close_object(const Open& open) {
    reader_.eat();
    const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(open.pending_begin);
    const auto key_of = [this](const Document::MemberSlot& m) { return doc_.text_of(m.key, m.pooled); };
    const auto by_key = [&](const Document::MemberSlot& a, const Document::MemberSlot& b) {
      return key_of(a) < key_of(b);
    };
    // Stable, so that equal keys stay in text order; most objects are small enough for insertion.
    if (pending_.end() - begin <= 16) {
      for (auto it = begin; it != pending_.end(); ++it) {
        for (auto j = it; j != begin && by_key(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
      }
    } else {
      std::stable_sort(begin, pending_.end(), by_key);
    }
    const auto first = static_cast<std::uint32_t>(doc_.members_.size());
    for (auto it = begin; it != pending_.end(); ++it) {
      if (it + 1 != pending_.end() && key_of(*it) == key_of(*(it + 1))) continue;
      doc_.members_.push_back(*it);
    }
    Document::Node& node = doc_.nodes_[open.node];
    node.members.first = first;
    node.members.count = static_cast<std::uint32_t>(doc_.members_.size()) - first;
    node.end = static_cast<std::uint32_t>(doc_.nodes_.size());
    pending_.erase(begin, pending_.end());
    open_.pop_back();
  }

  Document& doc_;
  const char* base_;
  TextReader reader_;
  std::vector<Open> open_;
  std::vector<Document::MemberSlot> pending_;
};

namespace {

// A document of this much text or more is large.
constexpr std::size_t kLargeText = 256 * 1024;
// The storage always kept for the next document: a 100,000-pair dictionary's request (6 MB of
// text) holds about 23 MB of it.
constexpr std::size_t kKeptStorageLimit = 32 * 1024 * 1024;

}  // namespace

// The storage of the last large document on this thread, kept for the next large one: the page's
// requests come one at a time, and a large one would otherwise be faulted in afresh every time.
// Small requests (the status polls) neither leave nor take it. It holds at most the largest
// request seen, and more than kKeptStorageLimit only while requests that large follow one another.
struct Document::Spare {
  std::string text;
  std::string pool;
  std::vector<Node> nodes;
  std::vector<MemberSlot> members;
  KeptStorageBound bound{kKeptStorageLimit};
};

Document::Spare& Document::spare() {
  thread_local Spare spare;
  return spare;
}

std::size_t Document::storage_bytes() const {
  return text_.capacity() + pool_.capacity() + nodes_.capacity() * sizeof(Node) +
         members_.capacity() * sizeof(MemberSlot);
}

std::size_t Document::used_bytes() const {
  return text_.size() + pool_.size() + nodes_.size() * sizeof(Node) + members_.size() * sizeof(MemberSlot);
}

Document::~Document() {
  if (text_.capacity() < kLargeText) return;
  Spare& kept = spare();
  if (!kept.bound.keep(storage_bytes(), used_bytes())) {
    std::string().swap(text_);
    std::string().swap(pool_);
    std::vector<Node>().swap(nodes_);
    std::vector<MemberSlot>().swap(members_);
#if defined(__GLIBC__)
    // glibc keeps the freed pages of the tables that grew step by step; handed back, the
    // process's resident size returns to where it was before the document.
    malloc_trim(0);
#endif
    return;
  }
  if (kept.text.capacity() >= text_.capacity()) return;
  kept.text = std::move(text_);
  kept.pool = std::move(pool_);
  kept.nodes = std::move(nodes_);
  kept.members = std::move(members_);
}

std::optional<Document> Document::parse(std::string_view text) {
  // Node and member indices are 32 bits wide.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  Document doc;
  if (text.size() >= kLargeText) {
    Spare& kept = spare();
    doc.text_ = std::move(kept.text);
    doc.pool_ = std::move(kept.pool);
    doc.nodes_ = std::move(kept.nodes);
    doc.members_ = std::move(kept.members);
    doc.pool_.clear();
    doc.members_.clear();
  }
  doc.nodes_.clear();
  doc.text_.assign(text);
  std::string_view body = doc.text_;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  // About one node per eight bytes of a typical request.
  doc.nodes_.reserve(body.size() / 8 + 1);
  DocumentBuilder builder(doc, body);
  if (!builder.run()) return std::nullopt;
  return doc;
}

Document::Document() {
  Node node;
  node.kind = ValueKind::Object;
  node.members = {0, 0};
  node.end = 1;
  nodes_.push_back(node);
}

Number Value::number() const {
  const auto& node = doc_->nodes_[index_];
  Number n;
  switch (node.kind) {
    case ValueKind::Unsigned: n.unsigned_value = node.unsigned_value; break;
    case ValueKind::Signed:
      if (node.signed_value < 0) {
        n.kind = Number::Kind::Negative;
        n.negative_value = node.signed_value;
      }
      break;
    default:
      n.kind = Number::Kind::Float;
      n.float_value = node.float_value;
  }
  return n;
}

std::size_t Value::size() const {
  const auto& node = doc_->nodes_[index_];
  if (node.kind == ValueKind::Array) return node.count;
  if (node.kind == ValueKind::Object) return node.members.count;
  return 0;
}

std::optional<Value> Value::find(std::string_view key) const {
  const auto& node = doc_->nodes_[index_];
  if (node.kind != ValueKind::Object) return std::nullopt;
  std::uint32_t low = node.members.first;
  std::uint32_t high = low + node.members.count;
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    const Member m = doc_->member_at(mid);
    if (m.key == key) return m.value;
    if (m.key < key) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return std::nullopt;
}

}  // namespace tq::api::json

#include "tq/api/user_dictionary.hpp"

#include "json/kept_storage.hpp"
#include "record_schemas.hpp"
#include "tq/api/file_rules.hpp"
#include "tq/api/paths.hpp"

namespace tq::api {
namespace {

// The file's text is read into, and written from, one buffer kept between calls: a large
// dictionary's pages are then touched once, not again on every load and save. It always keeps up
// to kKeptTextLimit (a 100,000-pair file is 7.4 MB), and a larger text's room only while texts that
// large follow one another. Commands run one at a time on the main thread; a thread of its own
// gets a buffer of its own.
constexpr std::size_t kKeptTextLimit = 16 * 1024 * 1024;

class TextBuffer {
 public:
  TextBuffer() : kept_(kept()) {}
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer() {
    if (!kept_.bound.keep(kept_.text.capacity(), kept_.text.size())) std::string().swap(kept_.text);
  }
  [[nodiscard]] std::string& text() { return kept_.text; }

 private:
  struct Kept {
    std::string text;
    json::KeptStorageBound bound{kKeptTextLimit};
  };
  static Kept& kept() {
    thread_local Kept buffer;
    return buffer;
  }
  Kept& kept_;
};

// Why a file's text does not read as a dictionary.
struct TextFailure {
  bool not_utf8 = false;
  std::string message;  // the reader's, when the text is UTF-8
};

// The file's text, its UTF-8 checked as it is read instead of in a pass of its own first: a text
// that is not UTF-8 fails as if it had been checked first. Where the reading does not settle it
// (the text breaks a rule, or a value was skipped with strings unchecked) the whole text is checked.
std::expected<UserDictFile, TextFailure> parse_file_text(std::string_view text) {
  json::TextReader reader(text, json::Utf8Text::Unchecked);
  UserDictFile dict;
  if (json::Codec<UserDictFile>::read(reader, dict) && reader.parse_end()) {
    if (!reader.skipped_a_value() || json::is_valid_utf8(text)) return dict;
    return std::unexpected(TextFailure{.not_utf8 = true, .message = {}});
  }
  if (!json::is_valid_utf8(text)) return std::unexpected(TextFailure{.not_utf8 = true, .message = {}});
  return std::unexpected(TextFailure{.not_utf8 = false, .message = reader.message()});
}

}  // namespace

// A path failure becomes its display text, so the wrappers below show "Config error: " twice.
std::expected<UserDictFile, std::string> read_user_dictionary() {
  auto path = user_dictionary_file_path();
  if (!path) return std::unexpected(path.error().to_string());
  if (!is_present(*path)) return UserDictFile{};

  TextBuffer buffer;
  std::string& text = buffer.text();
  if (auto read = read_whole_file_bytes(*path, text); !read) {
    return std::unexpected("Failed to read user dictionary: " + read.error().to_string());
  }
  auto dict = parse_file_text(text);
  if (!dict && dict.error().not_utf8) return std::unexpected("Failed to read user dictionary: " + not_utf8().to_string());
  if (!dict) return std::unexpected("Failed to parse user dictionary: " + dict.error().message);
  return std::move(*dict);
}

std::expected<void, std::string> write_user_dictionary(const UserDictFile& dict) {
  auto path = user_dictionary_file_path();
  if (!path) return std::unexpected(path.error().to_string());
  if (path->has_parent_path()) {
    if (auto created = create_dir_all(path->parent_path()); !created) {
      return std::unexpected("Failed to create directory: " + created.error().to_string());
    }
  }
  TextBuffer buffer;
  std::string& text = buffer.text();
  text = *json::encode(dict, json::Writer::Layout::Pretty, std::move(text));
  if (auto written = write_whole_file(*path, text); !written) {
    return std::unexpected("Failed to write user dictionary: " + written.error().to_string());
  }
  return {};
}

CoreResult<UserDictFile> load_user_dictionary() {
  auto dict = read_user_dictionary();
  if (!dict) return std::unexpected(CoreError::config(std::move(dict.error())));
  return std::move(*dict);
}

CoreResult<void> save_user_dictionary(const UserDictFile& dict) {
  auto written = write_user_dictionary(dict);
  if (!written) return std::unexpected(CoreError::config(std::move(written.error())));
  return {};
}

}  // namespace tq::api

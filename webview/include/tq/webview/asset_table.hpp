#pragma once
// The front end's files compiled into the program, each stored brotli-compressed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq::webview {

struct AssetEntry {
  std::string_view path;  // from the origin's root, beginning with "/"
  std::span<const std::uint8_t> compressed;
};

// Hash sources of one page's inline scripts and styles.
struct PageHashes {
  std::string_view page;
  std::span<const std::string_view> sources;
};

class AssetTable {
 public:
  constexpr AssetTable() = default;
  constexpr AssetTable(std::span<const AssetEntry> entries, std::span<const std::string_view> script_hashes,
                       std::span<const PageHashes> html_hashes)
      : entries_(entries), script_hashes_(script_hashes), html_hashes_(html_hashes) {}

  // The decompressed bytes of the entry whose key equals `path` exactly; nothing when no key
  // matches or the stream does not decompress. Decompresses afresh on every call.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;

  [[nodiscard]] std::span<const AssetEntry> entries() const { return entries_; }
  [[nodiscard]] std::span<const std::string_view> script_hashes() const { return script_hashes_; }

  // The script hash sources, then those of `page`'s inline content.
  [[nodiscard]] std::vector<std::string> csp_hashes(std::string_view page) const;

 private:
  std::span<const AssetEntry> entries_;
  std::span<const std::string_view> script_hashes_;
  std::span<const PageHashes> html_hashes_;
};

}  // namespace tq::webview

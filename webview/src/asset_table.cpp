/*
 * Holds the app's Brotli-compressed assets and its CSP hash lists. get finds a path by linear
 * search and decompresses that entry on every call, and csp_hashes joins the shared script hashes
 * with those listed for one page.
 */
#include "tq/webview/asset_table.hpp"

#include <brotli/decode.h>

#include <memory>

namespace tq::webview {
namespace {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> in) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::size_t avail_in = in.size();
  const std::uint8_t* next_in = in.data();
  std::uint8_t chunk[16384];
  for (;;) {
    std::size_t avail_out = sizeof chunk;
    std::uint8_t* next_out = chunk;
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.insert(out.end(), chunk, next_out);
    // Success counts only when all input was consumed; trailing bytes after the stream make the
    // asset unreadable.
    if (r == BROTLI_DECODER_RESULT_SUCCESS) return avail_in == 0 ? std::optional(std::move(out)) : std::nullopt;
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // error, or the stream ended early
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view path) const {
  // The first entry with an equal path wins.
  for (const AssetEntry& e : entries_) {
    if (e.path == path) return brotli_decompress(e.compressed);
  }
  return std::nullopt;
}

std::vector<std::string> AssetTable::csp_hashes(std::string_view page) const {
  // Script hashes come first for every page, then the sources of each matching page entry in table
  // order.
  std::vector<std::string> out(script_hashes_.begin(), script_hashes_.end());
  for (const PageHashes& p : html_hashes_) {
    if (p.page == page) out.insert(out.end(), p.sources.begin(), p.sources.end());
  }
  return out;
}

}  // namespace tq::webview

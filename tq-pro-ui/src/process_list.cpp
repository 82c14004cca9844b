/*
 * Turns a raw process-table snapshot into the sorted, one-per-name list the exclusion picker
 * shows, and renders that list as JSON. process_list_from_table converts each entry to lossy
 * UTF-8, lower-cases the executable name, drops entries with no name and hands the rest to
 * sort_and_dedupe. A failed read becomes snapshot_failure_text instead. list_running_processes
 * does the same over a fresh platform read.
 */
#include "process_list.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tq/api/json/writer.hpp"
#include "tq/platform/io_error.hpp"
#include "unicode_text.hpp"

namespace tq::pro {
namespace {

// The Windows form of an error code: HRESULT_FROM_WIN32 of it (0 stays 0).
std::uint32_t hresult_of(int code) {
  // Zero and negative codes pass through as their bit pattern. For example, 5 becomes 0x80070005.
  if (code <= 0) return static_cast<std::uint32_t>(code);
  return (static_cast<std::uint32_t>(code) & 0xFFFFu) | 0x80070000u;
}

std::string hex_code(std::uint32_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out = "0x";
  // Always eight upper-case digits, zero-padded. For example, 5 gives "0x00000005".
  for (int shift = 28; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xFu];
  return out;
}

}  // namespace

std::string snapshot_failure_text(int error_code) {
  const std::string code = hex_code(hresult_of(error_code));
  const std::string message = platform::hresult_error_message(error_code);
  if (message.empty()) {
    return "CreateToolhelp32Snapshot failed: " + code;
  }
  return "CreateToolhelp32Snapshot failed: " + message + " (" + code + ")";
}

std::vector<ProcessInfo> sort_and_dedupe(std::vector<ProcessInfo> entries) {
  // The sort is stable, so entries equal in name and path keep their table order.
  std::stable_sort(entries.begin(), entries.end(), [](const ProcessInfo& a, const ProcessInfo& b) {
    // std::string compares as unsigned bytes, shorter prefix first.
    if (const int c = a.name.compare(b.name); c != 0) return c < 0;
    // Among entries with the same name, one with a path sorts first. The dedupe below then keeps a
    // path whenever any entry of that name has one.
    if (a.path.has_value() != b.path.has_value()) return a.path.has_value();
    if (!a.path) return false;
    return *a.path < *b.path;
  });
  // unique keeps the first entry of each run of equal names; the sort has already made each name a
  // single run.
  const auto end = std::unique(entries.begin(), entries.end(),
                               [](const ProcessInfo& a, const ProcessInfo& b) { return a.name == b.name; });
  entries.erase(end, entries.end());
  return entries;
}

std::expected<std::vector<ProcessInfo>, std::string> process_list_from_table(
    std::expected<std::vector<platform::ProcessTableEntry>, int> table) {
  if (!table) return std::unexpected(snapshot_failure_text(table.error()));
  std::vector<ProcessInfo> list;
  list.reserve(table->size());
  for (auto& entry : *table) {
    std::string name = lower_case(lossy_utf8(entry.exe_file));
    if (name.empty()) continue;
    std::optional<std::string> path;
    // An empty image path counts as none, so the JSON shows null rather than "".
    if (entry.image_path && !entry.image_path->empty()) path = lossy_utf8(*entry.image_path);
    list.push_back({std::move(name), std::move(path)});
  }
  return sort_and_dedupe(std::move(list));
}

std::expected<std::vector<ProcessInfo>, std::string> list_running_processes() {
  return process_list_from_table(platform::read_process_table());
}

std::string process_list_to_json(const std::vector<ProcessInfo>& list) {
  std::string out;
  out.reserve(128);
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += "{\"name\":";
    api::json::append_quoted(out, list[i].name);
    out += ",\"path\":";
    if (list[i].path) {
      api::json::append_quoted(out, *list[i].path);
    } else {
      out += "null";
    }
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace tq::pro

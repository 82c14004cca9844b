#pragma once
// The programs running at this moment, one entry per executable name, for the exclusion picker.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "tq/platform/process_table.hpp"

namespace tq::pro {

struct ProcessInfo {
  std::string name;                 // the executable's file name, lower-cased, never empty
  std::optional<std::string> path;  // the full image path with its case kept

  friend bool operator==(const ProcessInfo&, const ProcessInfo&) = default;
};

// A fresh walk of the process table, sorted and de-duplicated; fails only when the table
// cannot be opened.
[[nodiscard]] std::expected<std::vector<ProcessInfo>, std::string> list_running_processes();

// The same over a table already read (or the errno of a failure to read it).
[[nodiscard]] std::expected<std::vector<ProcessInfo>, std::string> process_list_from_table(
    std::expected<std::vector<platform::ProcessTableEntry>, int> table);

// Name order (bytes), an entry with a path first, then path order (bytes); then only the first
// entry of each name stays.
[[nodiscard]] std::vector<ProcessInfo> sort_and_dedupe(std::vector<ProcessInfo> entries);

// "CreateToolhelp32Snapshot failed: " and the error's display text (see the .cpp).
[[nodiscard]] std::string snapshot_failure_text(int error_code);

// [{"name":...,"path":...},...], compact.
[[nodiscard]] std::string process_list_to_json(const std::vector<ProcessInfo>& list);

}  // namespace tq::pro

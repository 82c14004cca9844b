// The whole-file write, written once for every system on top of the steps in whole_file_ops.hpp.
#include "tq/platform/whole_file.hpp"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "tq/platform/whole_file_ops.hpp"

namespace tq::platform {
namespace fs = std::filesystem;
namespace ops = whole_file_ops;

namespace {

std::atomic<std::uint64_t> temp_sequence{0};

// ".<name>." — what every temporary name of the target begins with. Appended to, not built as
// literal + temporary, which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict).
std::u8string temp_prefix(const fs::path& target) {
  std::u8string prefix = u8".";
  prefix.append(target.filename().u8string()).append(u8".");
  return prefix;
}

std::u8string decimal(std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::u8string(digits, end);
}

// The process id in a name of exactly the form prefix + "<pid>.<n>.tmp" (digits as we write
// them, without leading zeros); none for any other name.
std::optional<std::uint64_t> temp_owner(std::u8string_view name, std::u8string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(u8".tmp")) return std::nullopt;
  name.remove_prefix(prefix.size());
  name.remove_suffix(4);
  const auto dot = name.find(u8'.');
  if (dot == std::u8string_view::npos) return std::nullopt;
  auto canonical_number = [](std::u8string_view text) -> std::optional<std::uint64_t> {
    if (text.empty() || (text.size() > 1 && text[0] == u8'0')) return std::nullopt;
    std::uint64_t value = 0;
    const char* first = reinterpret_cast<const char*>(text.data());
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
  };
  const auto pid = canonical_number(name.substr(0, dot));
  if (!pid || !canonical_number(name.substr(dot + 1))) return std::nullopt;
  return pid;
}

// An interrupted save leaves its temporary file behind; the next save of the same target removes
// those whose process has ended. A running process's file may be a save in progress. Runs before
// the write, so that the space they hold is free for it; failures change nothing for the save.
void remove_leftovers(const fs::path& target) {
  const std::u8string prefix = temp_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const auto owner = temp_owner(it->path().filename().u8string(), prefix);
    if (owner && !ops::process_is_alive(*owner)) ops::remove_quietly(it->path());
  }
}

// The documented write: create or truncate, write every byte, flush.
std::expected<void, IoError> write_in_place(const fs::path& target, std::string_view bytes) {
  auto file = ops::open_truncated(target);
  if (!file) return std::unexpected(file.error());
  if (auto written = ops::write_all(*file, bytes); !written) return written;
  if (auto flushed = ops::flush(*file); !flushed) return flushed;
  return file->close();
}

}  // namespace

std::expected<void, IoError> write_whole_file(const fs::path& path, std::string_view bytes) {
  const auto target = ops::resolve_links(path);
  if (!target) return std::unexpected(target.error());
  if (auto writable = ops::check_writable(*target); !writable) return writable;
  remove_leftovers(*target);

  // Unique per process and call, so that a second writer cannot get in the way; a name still
  // taken (a leftover of an earlier process with our id) moves on to the next number.
  const fs::path folder = target->parent_path();
  const std::u8string stem = temp_prefix(*target) + decimal(ops::current_process_id()) + u8".";
  fs::path temp;
  auto create_temp = [&]() -> std::expected<ops::WriteFile, IoError> {
    for (int attempt = 1;; ++attempt) {
      temp = folder / fs::path(stem + decimal(temp_sequence.fetch_add(1)) + u8".tmp");
      auto created = ops::create_new(temp, *target);
      if (created || attempt == 16 || !ops::name_taken(created.error())) return created;
    }
  };
  auto file = create_temp();
  if (!file) {
    if (ops::folder_refuses_new_file(file.error())) return write_in_place(*target, bytes);
    return std::unexpected(file.error());
  }

  auto fail = [&](IoError error) -> std::expected<void, IoError> {
    (void)file->close();
    ops::remove_quietly(temp);
    return std::unexpected(std::move(error));
  };
  if (auto written = ops::write_all(*file, bytes); !written) return fail(written.error());
  if (auto flushed = ops::flush(*file); !flushed) return fail(flushed.error());
  if (auto closed = file->close(); !closed) return fail(closed.error());
  if (auto replaced = ops::replace(temp, *target); !replaced) {
    ops::remove_quietly(temp);
    if (ops::replace_refused_while_held(replaced.error())) return write_in_place(*target, bytes);
    return replaced;
  }
  return {};
}

}  // namespace tq::platform

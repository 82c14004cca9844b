// The whole-file read and write, written once for every system on top of the steps in
// whole_file_ops.hpp.
#include "tq/platform/whole_file.hpp"

#include <chrono>
#include <string>
#include <system_error>

#include "tq/platform/uuid.hpp"
#include "tq/platform/whole_file_ops.hpp"

namespace tq::platform {
namespace fs = std::filesystem;
namespace ops = whole_file_ops;

namespace {

constexpr std::u8string_view temp_suffix = u8".tmp";
// The longest file name the file systems take, in units of the system's path text: bytes on Linux,
// UTF-16 units on Windows.
constexpr std::size_t longest_name = 255;

// ".<name>." — what every temporary name of the target begins with. Appended to, not built as
// literal + temporary, which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict).
std::u8string temp_prefix(const fs::path& target) {
  std::u8string prefix = u8".";
  prefix.append(target.filename().u8string()).append(u8".");
  return prefix;
}

// The random part of a temporary name: a UUID as random_uuid_v4 writes it. Being random, names of
// writers in other PID namespaces, other machines sharing the folder or an earlier run cannot meet.
bool is_random_part(std::u8string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char8_t c = text[i];
    const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen_place ? c != u8'-' : !((c >= u8'0' && c <= u8'9') || (c >= u8'a' && c <= u8'f'))) return false;
  }
  return true;
}

bool is_temp_name(std::u8string_view name, std::u8string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(temp_suffix)) return false;
  name.remove_prefix(prefix.size());
  name.remove_suffix(temp_suffix.size());
  return is_random_part(name);
}

// An interrupted save leaves its temporary file behind; the next save of the same target removes
// those that no writer holds and that nobody has written for an hour. A writer holds its file from
// creation to the replace, so a save in progress is never taken, whatever process table its writer
// sees; the age keeps it where a hold cannot be seen. Runs before the write, so that the space they
// hold is free for it; failures change nothing for the save.
constexpr auto leftover_age = std::chrono::hours(1);

void remove_leftovers(const fs::path& target) {
  const std::u8string prefix = temp_prefix(target);
  const auto cutoff = std::chrono::system_clock::now() - leftover_age;
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    if (is_temp_name(it->path().filename().u8string(), prefix)) {
      ops::remove_if_abandoned(ops::long_path_form(it->path()), cutoff);
    }
  }
}

// The documented write: create or truncate, write every byte, flush. In-place writers of the file
// take turns over it, so that their bytes never mix.
std::expected<WriteMethod, IoError> write_in_place(const fs::path& target, std::string_view bytes) {
  auto file = ops::open_truncated(target);
  if (!file) return std::unexpected(file.error());
  auto written = ops::write_all(*file, bytes);
  if (written) written = ops::flush(*file);
  ops::release_in_place(*file);
  if (!written) return std::unexpected(written.error());
  if (auto closed = file->close(); !closed) return std::unexpected(closed.error());
  return WriteMethod::in_place;
}

}  // namespace

std::expected<void, IoError> read_whole_file(const fs::path& path, std::string& text) {
  auto file = ops::open_for_reading(path);
  if (!file) return std::unexpected(file.error());
  // One byte more than the file holds, so the read that finds the end needs no more room.
  const std::size_t length = ops::length_hint(*file);
  const auto grow_to = [&text](std::size_t room) { text.resize_and_overwrite(room, [](char*, std::size_t n) { return n; }); };
  grow_to(length > 0 ? length + 1 : 4096);
  std::size_t size = 0;
  for (;;) {
    if (size == text.size()) grow_to(size * 2);
    const auto n = ops::read_some(*file, text.data() + size, text.size() - size);
    if (!n) {
      text.clear();
      return std::unexpected(n.error());
    }
    if (*n == 0) break;
    size += *n;
  }
  text.resize(size);
  return {};
}

std::expected<void, IoError> write_whole_file(const fs::path& path, std::string_view bytes) {
  auto written = write_whole_file_reporting(path, bytes);
  if (!written) return std::unexpected(written.error());
  return {};
}

std::expected<WriteMethod, IoError> write_whole_file_reporting(const fs::path& path, std::string_view bytes) {
  const auto target = ops::resolve_links(path);
  if (!target) return std::unexpected(target.error());
  if (auto writable = ops::check_writable(*target); !writable) return std::unexpected(writable.error());
  remove_leftovers(*target);

  const fs::path folder = target->parent_path();
  const std::u8string prefix = temp_prefix(*target);
  // A temporary name no file system takes, though the target's own name fits: written in place.
  if (fs::path(prefix + std::u8string(36, u8'0') + std::u8string(temp_suffix)).native().size() > longest_name) {
    return write_in_place(*target, bytes);
  }
  // A fresh random name each time; a name still taken (by chance, or by a file that a cleaning
  // save was removing as it was created) moves on to the next one.
  fs::path temp;
  auto create_temp = [&]() -> std::expected<ops::File, IoError> {
    for (int attempt = 1;; ++attempt) {
      const std::string random = random_uuid_v4();
      temp = ops::long_path_form(
          folder / fs::path(prefix + std::u8string(random.begin(), random.end()) + std::u8string(temp_suffix)));
      auto created = ops::create_held(temp, *target);
      if (created || attempt == 16 || !ops::name_taken(created.error())) return created;
    }
  };
  auto file = create_temp();
  if (!file) {
    if (ops::folder_refuses_new_file(file.error()) || ops::name_too_long(file.error())) {
      return write_in_place(*target, bytes);
    }
    return std::unexpected(file.error());
  }

  auto fail = [&](IoError error) -> std::expected<WriteMethod, IoError> {
    (void)file->close();
    ops::remove_quietly(temp);
    return std::unexpected(std::move(error));
  };
  if (auto written = ops::write_all(*file, bytes); !written) return fail(written.error());
  if (auto flushed = ops::flush(*file); !flushed) return fail(flushed.error());

  // The turn lasts until this saver's file is closed, and through an in-place write it falls back
  // to, so that the next saver's replace meets no handle of a saver.
  const ops::PlacingTurn turn = ops::take_placing_turn(*target);
  auto replaced = ops::replace_held(*file, temp, *target);
  // The flush put the bytes on the disk: once the file is in place, the save is done.
  (void)file->close();
  if (replaced) return WriteMethod::replace;
  ops::remove_quietly(temp);
  if (ops::replace_refused_while_held(replaced.error())) return write_in_place(*target, bytes);
  return std::unexpected(replaced.error());
}

}  // namespace tq::platform

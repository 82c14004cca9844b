#pragma once
// What store_bench's warm loops and its fresh-process runs share: the records they store, and the
// C floor that the write figures are divided by.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tq/api/app_config.hpp"
#include "tq/api/dict_records.hpp"

namespace tq::bench {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
}

// Every list filled and every field off its default, so the whole record is read and written.
inline api::AppConfig full_config() {
  using namespace tq::api;
  AppConfig config = AppConfig::make_default();
  config.mode = SwitchMode::Manual;
  config.hotkey = "Ctrl+Alt+Space";
  config.confidence_threshold = 0.37f;
  for (int i = 0; i < 24; ++i) config.exclusion_list.push_back("process-" + std::to_string(i) + ".exe");
  config.hebrew_layout = HebrewLayoutVariant::PhoneticQwerty;
  config.buffer_size = 256;
  config.translit_languages = {Lang::English, Lang::Russian, Lang::Hebrew, Lang::German};
  for (int i = 0; i < 24; ++i) config.spellcheck_accepted_words.push_back("wordform" + std::to_string(i));
  config.trigger_settle_ms = 40;
  return config;
}

inline api::UserDictFile big_dictionary() {
  api::UserDictFile dict;
  dict.entries.reserve(100'000);
  for (int i = 0; i < 100'000; ++i) {
    const std::string n = std::to_string(i);
    dict.entries.push_back({"privet" + n, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82" + n});
  }
  for (int i = 0; i < 1'000; ++i) dict.excluded.push_back("term" + std::to_string(i));
  return dict;
}

// The anchor of the write figures: the least a sound replace costs, in plain C calls (open a
// temporary file, write, fsync, close, rename), for the same bytes into the same folder.
inline void c_write_fsync_rename(const std::string& path, const std::string& text) {
  const std::string temp = path + ".floor.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  check(fd >= 0, "open");
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    check(n > 0, "write");
    done += static_cast<std::size_t>(n);
  }
  check(::fsync(fd) == 0 && ::close(fd) == 0, "fsync + close");
  check(::rename(temp.c_str(), path.c_str()) == 0, "rename");
}

// The anchor of the load figures: the file's bytes read with plain open/fstat/read/close into
// memory of the file's size, which a whole-file read must hold (in a fresh process the kernel
// maps that memory in page by page, a large part of a first read).
inline std::string c_read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  check(fd >= 0, "open");
  struct stat status {};
  check(::fstat(fd, &status) == 0, "fstat");
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    check(n > 0, "read");
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace tq::bench

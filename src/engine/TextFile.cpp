/*
 * Reads a file whole into a string, refusing whatever is not a regular file or exceeds the
 * caller's size limit. The path is examined with stat first, then opened and read in a loop that
 * trusts the reported size only as a starting guess. Failures return false with an error naming
 * the file, and the text may by then hold part of it.
 */
#include "engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bus::engine {

namespace {

const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

// Looks only at a lowercase first letter: "input script" becomes "an input script", "scene file"
// becomes "a scene file".
std::string withArticle(const std::string& kind) {
  return (kind.find_first_of("aeiou") == 0 ? "an " : "a ") + kind;
}

}  // namespace

bool readTextFile(const std::filesystem::path& file, const std::string& kind, std::size_t mostBytes,
                  std::string& text, std::string& error, const std::string& missing) {
  const std::string name = file.string() + ": ";
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    struct stat link {};
    // stat follows links and lstat does not, so ENOENT from the first and success from the second
    // means a link whose target is missing.
    if (errno == ENOENT && ::lstat(file.c_str(), &link) == 0)
      error = name + "a symbolic link to a file that does not exist; expected " + withArticle(kind);
    else
      error = name + (errno == ENOENT ? missing : "cannot be read: " + std::string(std::strerror(errno)));
    return false;
  }
  // Checked before opening: opening a FIFO waits for a writer that may never come.
  if (!S_ISREG(st.st_mode)) {
    error = name + "not a regular file but " + typeName(st.st_mode) + "; expected " + withArticle(kind);
    return false;
  }
  // Zero stands for a size not known exactly: with a limit of 100 the message then starts "more
  // than 100 bytes".
  auto tooLarge = [&](std::size_t bytes) {
    error = name + (bytes > mostBytes ? std::to_string(bytes) : "more than " + std::to_string(mostBytes)) +
            " bytes, more than " + withArticle(kind) + " may have (" + std::to_string(mostBytes) + ")";
    return false;
  };
  if (static_cast<std::size_t>(st.st_size) > mostBytes) return tooLarge(static_cast<std::size_t>(st.st_size));
  // O_NONBLOCK keeps the open from waiting should the path have become a FIFO since the stat.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = name + "cannot be read: " + std::strerror(errno);
    return false;
  }
  // Read to the limit and one byte past it, in case the file grew since.
  text.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  for (;;) {
    // A full buffer is not yet the end of the file, only a read of 0 is. With a limit of 100 and
    // 100 bytes read, the buffer grows to 101: one more byte proves the file too large, none
    // accepts it.
    if (got == text.size()) {
      if (got > mostBytes) break;
      text.resize(std::min(mostBytes + 1, got + 65536));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = name + "cannot be read: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  if (got > mostBytes) return tooLarge(0);
  return true;
}

}  // namespace bus::engine

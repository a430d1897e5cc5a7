// Text-file streams as the game keeps its files: CR LF on disk, one line feed in memory, and a
// save that replaces a file whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// Opens a regular file without blocking on a pipe or a device; `flags` adds to O_RDONLY/O_RDWR.
int OpenRegular(const char* name, int flags) {
  int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

void SyncDirectory() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

TextStream::~TextStream() {
  if (file_ == nullptr) return;
  // Only Close puts a new version in the old one's place: one left unfinished is not kept.
  if (writing_) failed_ = true;
  Close();
}

bool TextStream::Open(const char* name, const char* mode) {
  if (file_ != nullptr) return false;
  name_ = name;
  tempname_.clear();
  atend_ = false;
  failed_ = false;
  writing_ = false;
  readonly_ = false;
  std::string m = mode;
  int fd = -1;
  const char* fmode = nullptr;
  if (m == "r") {
    fd = OpenRegular(name, O_RDONLY);
    fmode = "rb";
    readonly_ = true;
  } else if (m == "r+") {
    fd = OpenRegular(name, O_RDWR | O_NOFOLLOW);
    fmode = "r+b";
  } else if (m == "w") {
    mode_t perms = 0666;
    mode_t mask = ::umask(0);
    ::umask(mask);
    perms &= ~mask;
    struct stat st;
    if (::lstat(name, &st) == 0) {
      if (S_ISDIR(st.st_mode)) return false;
      if (S_ISREG(st.st_mode)) {
        // A file its owner made read-only is not replaced, whoever runs the game.
        if ((st.st_mode & 0222) == 0) return false;
        perms = st.st_mode & 07777;
      }
    }
    tempname_ = std::string(".") + name + ".XXXXXX";
    fd = ::mkstemp(tempname_.data());
    if (fd < 0) {
      tempname_.clear();
      return false;
    }
    ::fchmod(fd, perms);
    fmode = "wb";
    writing_ = true;
  } else {
    return false;
  }
  if (fd < 0) return false;
  file_ = ::fdopen(fd, fmode);
  if (file_ == nullptr) {
    ::close(fd);
    if (!tempname_.empty()) ::unlink(tempname_.c_str());
    tempname_.clear();
    return false;
  }
  return true;
}

int TextStream::GetChar() {
  if (file_ == nullptr) {
    atend_ = true;
    return EOF;
  }
  int c = std::fgetc(file_);
  if (c == EOF) {
    atend_ = true;
    return EOF;
  }
  if (c == '\r') {
    int d = std::fgetc(file_);
    if (d == '\n') return '\n';
    if (d == EOF)
      std::clearerr(file_);
    else
      std::ungetc(d, file_);
  }
  return c;
}

int TextStream::GetLine(char* buffer, int size) {
  if (size <= 0) return 0;
  int count = 0;
  while (count < size - 1) {
    int c = GetChar();
    if (c == EOF) break;
    buffer[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[count] = '\0';
  return count;
}

void TextStream::Put(const std::string& text) {
  for (char c : text) PutChar(c);
}

void TextStream::PutChar(char c) {
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  if (c == '\n' && std::fputc('\r', file_) == EOF) failed_ = true;
  if (std::fputc(static_cast<unsigned char>(c), file_) == EOF) failed_ = true;
}

void TextStream::Print(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) {
    failed_ = true;
    return;
  }
  if (static_cast<size_t>(length) >= sizeof buffer) length = sizeof buffer - 1;
  Put(std::string(buffer, static_cast<size_t>(length)));
}

long TextStream::Tell() { return file_ ? std::ftell(file_) : -1; }

bool TextStream::Seek(long offset) {
  if (file_ == nullptr) return false;
  atend_ = false;
  return std::fseek(file_, offset, SEEK_SET) == 0;
}

bool TextStream::Truncate(long offset) {
  if (file_ == nullptr || writing_) return false;
  if (std::fflush(file_) != 0) return false;
  return ::ftruncate(::fileno(file_), offset) == 0;
}

bool TextStream::Close() {
  if (file_ == nullptr) return false;
  bool ok = !failed_;
  if (!readonly_) {
    if (std::fflush(file_) != 0) ok = false;
    if (ok && ::fsync(::fileno(file_)) != 0) ok = false;
  }
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (writing_) {
    if (ok && std::rename(tempname_.c_str(), name_.c_str()) != 0) ok = false;
    if (!ok)
      ::unlink(tempname_.c_str());
    else
      SyncDirectory();
    tempname_.clear();
    writing_ = false;
  }
  return ok;
}

// Text-file streams as the game keeps its files: CR LF on disk, one line feed in memory, and a
// save that replaces a file whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/savefiles.h"

namespace {

// Why opening failed, from the errno of open(2).
FileFault FaultOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileFault::kMissing;
    case ELOOP:
    case EISDIR:
    case ENXIO:
      return FileFault::kNotAFile;
    default:
      return FileFault::kUnreadable;
  }
}

// Opens a regular file without blocking on a pipe or a device; `flags` adds to O_RDONLY/O_RDWR.
// Fills `st` with what the file is; -1 with `fault` set when it cannot be opened so.
int OpenRegular(const char* name, int flags, struct stat& st, FileFault& fault) {
  int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fault = FaultOf(errno);
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
    if ((flags & O_RDWR) && denied) fault = FileFault::kNotWritable;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fault = FileFault::kNotAFile;
    ::close(fd);
    return -1;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// The folder of the file `name` (the current one where it names none).
std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The SaveBatches alive, and what their end still owes: the sync of each folder a new version
// was renamed into (the game's, or a link's target's), the host's word.
int batches = 0;
std::vector<std::string> renamedinbatch;
bool savedinbatch = false;

// New bytes are in place: the host keeps them where its files live, now or at the batch's end.
void TellHost() {
  if (batches > 0)
    savedinbatch = true;
  else if (CurrentHost() != nullptr)
    CurrentHost()->FilesSaved();
}

}  // namespace

SaveBatch::SaveBatch() { ++batches; }

SaveBatch::~SaveBatch() {
  if (--batches > 0) return;
  for (const std::string& folder : renamedinbatch) SyncFolder(folder);
  if (savedinbatch && CurrentHost() != nullptr) CurrentHost()->FilesSaved();
  renamedinbatch.clear();
  savedinbatch = false;
}

TextStream::~TextStream() {
  if (file_ == nullptr) return;
  // Only Close puts a new version in the old one's place: one left unfinished is not kept.
  if (writing_) failed_ = true;
  Close();
}

void TextStream::Reset(std::string name, std::string memory, long most, bool readonly) {
  name_ = std::move(name);
  tempname_.clear();
  tempslot_ = -1;
  lock_.reset();
  memory_ = std::move(memory);
  most_ = most;
  position_ = 0;
  fault_ = FileFault::kNone;
  atend_ = false;
  failed_ = false;
  writing_ = false;
  readonly_ = readonly;
}

namespace {

// Where a save of `name` puts its new version, and with what permissions: the file itself, or a
// player's link kept, the link's target (which must be a file: a link to nothing, a folder or a
// device is left as it is, and the save refused). FileFault::kNone when the save may go ahead.
FileFault SaveTarget(const char* name, std::string& target, mode_t& perms) {
  mode_t mask = ::umask(0);
  ::umask(mask);
  perms = 0666 & ~mask;
  target = name;
  struct stat st;
  if (::lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(name, nullptr);
    const bool file = real != nullptr && ::stat(real, &st) == 0 && S_ISREG(st.st_mode);
    if (real != nullptr) target = real;
    std::free(real);
    if (!file) return FileFault::kNotAFile;
  }
  if (::lstat(target.c_str(), &st) != 0) return FileFault::kNone;
  if (S_ISDIR(st.st_mode)) return FileFault::kNotAFile;
  if (S_ISREG(st.st_mode)) {
    // A file its owner made read-only is not replaced, whoever runs the game; nor is a file this
    // player could not write, though the directory would let it be renamed over.
    if ((st.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return FileFault::kNotWritable;
    perms = st.st_mode & 07777;
  }
  return FileFault::kNone;
}

}  // namespace

int TextStream::OpenExisting(const char* name, bool update, long most) {
  struct stat st;
  const int fd = OpenRegular(name, update ? O_RDWR | O_NOFOLLOW : O_RDONLY, st, fault_);
  if (fd < 0) return -1;
  if (update && (st.st_mode & S_IWUSR) == 0) {
    // A file its owner made read-only is not updated, whoever runs the game.
    fault_ = FileFault::kNotWritable;
  } else if (most >= 0 && st.st_size > most) {
    // Too long for its format: damaged, and never read.
    fault_ = FileFault::kTooLong;
  }
  if (fault_ == FileFault::kNone) return fd;
  ::close(fd);
  return -1;
}

int TextStream::OpenNewVersion(const char* name) {
  std::string target;
  mode_t perms = 0;
  fault_ = SaveTarget(name, target, perms);
  if (fault_ != FileFault::kNone) return -1;
  name_ = target;
  lock_ = std::make_unique<SaveLock>();
  if (!lock_->Held()) {
    lock_.reset();
    fault_ = FileFault::kBusy;
    return -1;
  }
  const int fd = CreateTempFile(target, perms, tempname_, tempslot_);
  if (fd < 0) {
    tempname_.clear();
    lock_.reset();
    fault_ = FileFault::kNotWritable;
  }
  return fd;
}

bool TextStream::Open(const char* name, const char* mode, long most) {
  if (file_ != nullptr) return false;
  Reset(name, "", most, false);
  const std::string m = mode;
  int fd = -1;
  const char* fmode = nullptr;
  if (m == "r" || m == "r+") {
    readonly_ = m == "r";
    fd = OpenExisting(name, !readonly_, most);
    fmode = readonly_ ? "rb" : "r+b";
  } else if (m == "w") {
    fd = OpenNewVersion(name);
    fmode = "wb";
    writing_ = fd >= 0;
  }
  if (fd < 0) return false;
  file_ = ::fdopen(fd, fmode);
  if (file_ == nullptr) {
    ::close(fd);
    if (writing_) {
      ::unlink(tempname_.c_str());
      ForgetTempFile(tempslot_);
      tempname_.clear();
      lock_.reset();
      writing_ = false;
    }
    fault_ = FileFault::kUnreadable;
    return false;
  }
  return true;
}

bool TextStream::OpenBytes(const std::string& bytes) {
  if (file_ != nullptr) return false;
  Reset("", bytes, kNoBound, true);
  // An empty buffer still needs a byte of room to stand on.
  if (memory_.empty()) memory_.reserve(1);
  file_ = ::fmemopen(memory_.data(), memory_.size(), "rb");
  return file_ != nullptr;
}

int TextStream::GetChar() {
  if (file_ == nullptr) {
    atend_ = true;
    return EOF;
  }
  if (most_ >= 0 && position_ >= most_) {
    // The bound is reached: a file that goes on past it has grown since it was opened.
    int more = std::fgetc(file_);
    if (more != EOF) {
      std::ungetc(more, file_);
      fault_ = FileFault::kTooLong;
    }
    atend_ = true;
    return EOF;
  }
  int c = std::fgetc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) fault_ = FileFault::kUnreadable;
    atend_ = true;
    return EOF;
  }
  ++position_;
  if (c == '\r' && (most_ < 0 || position_ < most_)) {
    int d = std::fgetc(file_);
    if (d == '\n') {
      ++position_;
      return '\n';
    }
    if (d == EOF) {
      if (std::ferror(file_)) fault_ = FileFault::kUnreadable;
      std::clearerr(file_);
    } else {
      std::ungetc(d, file_);
    }
  }
  return c;
}

bool TextStream::ReadAll(std::string& bytes) {
  bytes.clear();
  if (file_ == nullptr) return false;
  char buffer[4096];
  for (;;) {
    size_t want = sizeof buffer;
    if (most_ >= 0) {
      // One byte past the bound, to tell a file that ends there from one that goes on.
      const long room = most_ - position_ + 1;
      if (room <= 0) break;
      if (static_cast<long>(want) > room) want = static_cast<size_t>(room);
    }
    const size_t got = std::fread(buffer, 1, want, file_);
    position_ += static_cast<long>(got);
    bytes.append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(file_)) fault_ = FileFault::kUnreadable;
  if (most_ >= 0 && position_ > most_) {
    // What was read past the bound is dropped (all of it, when the stream stood past it already).
    const size_t over = static_cast<size_t>(position_ - most_);
    bytes.erase(bytes.size() > over ? bytes.size() - over : 0);
    fault_ = FileFault::kTooLong;
  }
  atend_ = true;
  return fault_ == FileFault::kNone;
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

void TextStream::PutBytes(const std::string& bytes) {
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  position_ += static_cast<long>(bytes.size());
}

void TextStream::PutChar(char c) {
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  if (c == '\n') {
    if (std::fputc('\r', file_) == EOF) failed_ = true;
    ++position_;
  }
  if (std::fputc(static_cast<unsigned char>(c), file_) == EOF) failed_ = true;
  ++position_;
}

void TextStream::Print(const char* format, ...) {
  char buffer[kPrintMost + 1];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A write that would not fit is not written cut short: the stream fails, and so does its Close.
  if (length < 0 || length > kPrintMost) {
    failed_ = true;
    return;
  }
  Put(std::string(buffer, static_cast<size_t>(length)));
}

long TextStream::Tell() { return file_ ? std::ftell(file_) : -1; }

bool TextStream::Seek(long offset) {
  if (file_ == nullptr) return false;
  atend_ = false;
  if (std::fseek(file_, offset, SEEK_SET) != 0) return false;
  position_ = offset;
  return true;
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
    else if (batches == 0)
      SyncFolder(FolderOf(name_));
    else if (std::find(renamedinbatch.begin(), renamedinbatch.end(), FolderOf(name_)) == renamedinbatch.end())
      renamedinbatch.push_back(FolderOf(name_));
    ForgetTempFile(tempslot_);
    tempslot_ = -1;
    tempname_.clear();
    writing_ = false;
    lock_.reset();
  }
  if (ok && !readonly_) TellHost();
  return ok;
}

// Saves that two copies of the game in one directory share: the lock that keeps their saves
// apart, and the list of temporary files of saves under way that every way out removes.
#include "platform/savefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

namespace {

// ---- the lock ----

// How long a save waits for another copy's save to end before it gives up.
constexpr long kPatienceMs = 2000;
constexpr long kRetryMs = 5;

int lockfd_ = -1;   // the open directory whose flock is held, or -1
int lockdepth_ = 0;  // SaveLocks alive in this copy

long MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

void SleepMs(long ms) {
  timespec pause = {0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

// ---- the temporary files of saves under way ----

// At most two saves are ever under way at once (a read-modify-write and its own save); four
// leave room.
constexpr int kSlots = 4;
// A name with its folders: a save through a player's link goes beside the link's target.
constexpr size_t kNameRoom = 4096;
constexpr int kRandomLetters = 6;
// What every temporary file's name holds between the name of the file saved and the random
// letters: no player names a file so, so the start removes these and never a file of the player's
// own (".cross.brd.backup").
constexpr char kMarker[] = ".quendarium-save.";
constexpr size_t kMarkerLength = sizeof kMarker - 1;

struct PendingTemp {
  char name[kNameRoom];
  std::atomic<int> listed{0};
};
PendingTemp pending_[kSlots];
bool atexitset_ = false;

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the list");

const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void RandomLetters(char* out) {
  unsigned char bits[kRandomLetters];
  if (getentropy(bits, sizeof bits) != 0) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // 64 bits on every machine: a 32-bit long would drop the high bits the letters come from.
    std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) * 2654435761ULL;
    mix ^= static_cast<std::uint64_t>(getpid()) << 16 ^ static_cast<std::uint64_t>(now.tv_sec);
    for (unsigned char& b : bits) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      b ^= static_cast<unsigned char>(mix >> 56);
    }
  }
  for (int i = 0; i < kRandomLetters; ++i) out[i] = kLetters[bits[i] % (sizeof kLetters - 1)];
}

// How taking a flock went.
enum class Flocked {
  kHeld,     // locked
  kNoLocks,  // a file system without locks: a lone copy saves as ever
  kBusy,     // another copy held it all the while
};

// Takes the flock of `fd`, waiting for another copy as long as a save waits for one.
Flocked TakeFlock(int fd) {
  const long deadline = MonotonicMs() + kPatienceMs;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Flocked::kHeld;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Flocked::kNoLocks;
    if (MonotonicMs() >= deadline) return Flocked::kBusy;
    SleepMs(kRetryMs);
  }
}

bool IsNameLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

SaveLock::SaveLock() {
  if (lockdepth_ > 0) {
    ++lockdepth_;
    held_ = true;
    return;
  }
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    const Flocked flocked = TakeFlock(fd);
    if (flocked != Flocked::kHeld) {
      ::close(fd);
      fd = -1;
    }
    if (flocked == Flocked::kBusy) return;
  }
  lockfd_ = fd;
  lockdepth_ = 1;
  held_ = true;
}

SaveLock::~SaveLock() {
  if (!held_) return;
  if (--lockdepth_ > 0) return;
  if (lockfd_ >= 0) {
    ::flock(lockfd_, LOCK_UN);
    ::close(lockfd_);
  }
  lockfd_ = -1;
}

FileLock::FileLock(const std::string& path) {
  // Read-only and without following a link is enough for a flock, and takes no file for
  // another's: a record is written through the same checks of its own.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  held_ = true;
  if (fd_ < 0) return;  // gone or out of reach: the re-read under the lock finds out
  const Flocked flocked = TakeFlock(fd_);
  if (flocked != Flocked::kHeld) {
    ::close(fd_);
    fd_ = -1;
  }
  held_ = flocked != Flocked::kBusy;
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

int CreateTempFile(const std::string& name, mode_t perms, std::string& tempname, int& slot) {
  // The folders, "." + the file's own name + the marker + six letters and the terminator
  const size_t base = name.rfind('/') + 1;  // 0 without folders
  if (base == name.size() || 1 + name.size() + kMarkerLength + kRandomLetters + 1 > kNameRoom) return -1;
  int free = -1;
  for (int i = 0; i < kSlots; ++i)
    if (pending_[i].listed.load() == 0) {
      free = i;
      break;
    }
  if (free < 0) return -1;
  if (!atexitset_) {
    std::atexit(RemovePendingTempFiles);
    atexitset_ = true;
  }
  PendingTemp& entry = pending_[free];
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name goes on the list before the file exists: a signal in between removes a name
    // that is not there yet, which is harmless.
    char* out = entry.name;
    std::memcpy(out, name.data(), base);
    out += base;
    *out++ = '.';
    std::memcpy(out, name.data() + base, name.size() - base);
    out += name.size() - base;
    std::memcpy(out, kMarker, kMarkerLength);
    out += kMarkerLength;
    RandomLetters(out);
    out[kRandomLetters] = '\0';
    entry.listed.store(1);
    int fd = ::open(entry.name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::fchmod(fd, perms);
      tempname = entry.name;
      slot = free;
      return fd;
    }
    // Not ours: off the list again before it could be removed.
    entry.listed.store(0);
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void ForgetTempFile(int slot) {
  if (slot >= 0 && slot < kSlots) pending_[slot].listed.store(0);
}

void RemovePendingTempFiles() {
  const int saved = errno;
  for (PendingTemp& entry : pending_)
    if (entry.listed.load() != 0) {
      unlink(entry.name);
      entry.listed.store(0);
    }
  errno = saved;
}

bool IsOwnTempName(const std::string& name) {
  const size_t n = name.size();
  // "." and at least one character of the name saved, the marker, the letters.
  if (n < 2 + kMarkerLength + kRandomLetters || name[0] != '.') return false;
  if (name.compare(n - kRandomLetters - kMarkerLength, kMarkerLength, kMarker) != 0) return false;
  for (size_t i = n - kRandomLetters; i < n; ++i)
    if (!IsNameLetter(name[i])) return false;
  return true;
}

void RemoveStaleTempFiles() {
  // Under the lock, no other copy is in the middle of a save: every temporary file of the
  // game's marker is left over from a save that was stopped.
  SaveLock lock;
  if (!lock.Held()) return;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsOwnTempName(name)) continue;
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
  }
  ::closedir(dir);
}

// NativeFileSystem on POSIX systems.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Errors.h"
#include "core/files/FileSystem.h"

namespace orvandel {

std::string SystemErrorText(long code) { return std::strerror(static_cast<int>(code)); }

bool IsNoRoomError(long code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }

namespace {

[[noreturn]] void ThrowIoError(std::string_view what, const std::string& path, int error) {
  if (IsNoRoomError(error)) throw NoRoomError(std::string(what) + " " + path + ": " + std::strerror(error));
  throw IoError(std::string(what) + " " + path + ": " + std::strerror(error));
}

// A file descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~Descriptor() { Reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes and reports the result, for files whose last writes must not be lost silently.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

class PosixSourceFile final : public SourceFile {
 public:
  PosixSourceFile(Descriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

  std::int64_t Size() override {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) ThrowIoError("Could not query the size of", path_, errno);
    return status.st_size;
  }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    for (;;) {
      const ssize_t count = ::read(fd_.get(), buffer.data(), buffer.size());
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) ThrowIoError("Could not read", path_, errno);
    }
  }

  void Seek(std::int64_t offset) override {
    if (::lseek(fd_.get(), offset, SEEK_SET) < 0) ThrowIoError("Could not seek in", path_, errno);
  }

  bool ReadsAtOffsets() const override { return true; }
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    for (;;) {
      const ssize_t count = ::pread(fd_.get(), buffer.data(), buffer.size(), offset);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) ThrowIoError("Could not read", path_, errno);
    }
  }

 private:
  Descriptor fd_;
  std::string path_;
};

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string RandomSuffix() {
  std::array<unsigned char, 8> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    ThrowIoError("Could not name a temporary file for", "output", errno);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  for (const unsigned char byte : bytes) {
    suffix += kDigits[byte >> 4];
    suffix += kDigits[byte & 15];
  }
  return suffix;
}

// The answers of a file system without the call (FAT, some shares): no-replace rename...
bool NoReplaceRenameMissing(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }
// ... and hard links (FAT refuses link() with EPERM).
bool HardLinkMissing(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// Writes to ".<name>.<random>.tmp" beside the target and renames it over the target on Commit.
class PosixReplacementFile final : public ReplacementFile {
 public:
  PosixReplacementFile(Descriptor fd, std::string temporaryPath, std::string targetPath)
      : fd_(std::move(fd)), temporaryPath_(std::move(temporaryPath)), targetPath_(std::move(targetPath)) {}

  // A kept old file is never removed here: only Release() removes it, once the caller has
  // confirmed its replacement. One left behind by a failed put-back is the user's only copy.
  ~PosixReplacementFile() override {
    if (!committed_) {
      fd_.Reset();
      ::unlink(temporaryPath_.c_str());
    }
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        ThrowIoError("Could not write", targetPath_, errno);
      }
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
  }

  void StartSync() override {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: Sync() reports failures
#endif
  }

  void Sync() override {
    if (::fsync(fd_.get()) != 0) ThrowIoError("Could not save", targetPath_, errno);
    if (fd_.Close() != 0) ThrowIoError("Could not save", targetPath_, errno);
  }

  void Commit(bool replaceExisting) override {
    if (replaceExisting) {
      if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        ThrowIoError("Could not replace", targetPath_, errno);
      }
    } else {
      MoveWithoutReplacing();
    }
    committed_ = true;
    if (syncName_) SyncDirectory();
  }

  void CommitRevertiblyUnsynced(bool replaceExisting) override {
    syncName_ = false;
    try {
      CommitRevertibly(replaceExisting);
    } catch (...) {
      syncName_ = true;
      throw;
    }
    syncName_ = true;
  }

  void SyncName() override { SyncDirectory(); }

  // The file being replaced gets a second name (a hard link beside it) before the new one takes
  // its place, so that putting it back is one rename. Where the file system has no hard links
  // (FAT), the old file is moved to that name instead, and the new one moved in after it.
  void CommitRevertibly(bool replaceExisting) override {
    struct stat status {};
    if (!replaceExisting || ::lstat(targetPath_.c_str(), &status) != 0) {
      Commit(replaceExisting);
      return;
    }
    if (KeepOldFile() == Kept::ByLink) {
      try {
        Commit(true);
      } catch (...) {
        Release();  // the old file is still in place under its own name
        throw;
      }
      return;
    }
    // The old file is now only under its second name: the new one must follow, or it goes back.
    if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
      const int error = errno;
      if (::rename(keptPath_.c_str(), targetPath_.c_str()) != 0) {
        throw IoError("Could not replace " + targetPath_ + ": " + std::strerror(error) +
                      "; nor put its old file back, which is kept as " + keptPath_);
      }
      keptPath_.clear();
      ThrowIoError("Could not replace", targetPath_, error);
    }
    committed_ = true;
    if (syncName_) SyncDirectory();
  }

  void Revert() override {
    if (!committed_) return;
    const int result =
        keptPath_.empty() ? ::unlink(targetPath_.c_str()) : ::rename(keptPath_.c_str(), targetPath_.c_str());
    if (result != 0) ThrowIoError("Could not put back", targetPath_, errno);
    keptPath_.clear();
    committed_ = false;
    SyncDirectory();
  }

  std::string KeptPath() const override { return keptPath_; }

  void Release() override {
    if (!keptPath_.empty()) ::unlink(keptPath_.c_str());
    keptPath_.clear();
  }

 private:
  enum class Kept { ByLink, ByMove };

  // Gives the target a second name, ".NAME.<random>.old" beside it: a hard link, or where the
  // file system makes none (FAT refuses with EPERM), the target itself moved there.
  Kept KeepOldFile() {
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string kept = DirectoryOf(targetPath_) + "/." + NameOf(targetPath_) + "." + RandomSuffix() + ".old";
      if (::link(targetPath_.c_str(), kept.c_str()) == 0) {
        keptPath_ = std::move(kept);
        return Kept::ByLink;
      }
      const int error = errno;
      if (error == EEXIST) continue;
      if (!HardLinkMissing(error)) ThrowIoError("Could not keep the old", targetPath_, error);
      if (RenameWithoutReplacing(targetPath_, kept)) {
        keptPath_ = std::move(kept);
        return Kept::ByMove;
      }
    }
    ThrowIoError("Could not keep the old", targetPath_, EEXIST);
  }

  // Renames `from` to `to` unless something is at `to`: false then. Throws for any other failure.
  static bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int error = errno;
    if (NoReplaceRenameMissing(error)) {
      // No such rename here: a name looked up just before is as good, as the name is random.
      struct stat status {};
      if (::lstat(to.c_str(), &status) == 0) return false;
      if (::rename(from.c_str(), to.c_str()) == 0) return true;
      error = errno;
    }
    if (error == EEXIST) return false;
    ThrowIoError("Could not keep the old", from, error);
  }

  // Moves the file into place only if nothing is there, in one step. Where the file system has
  // no such rename, a hard link does the same: it fails rather than replace; where it has neither
  // (FAT through FUSE, some network shares), the name is first taken by an exclusive create.
  void MoveWithoutReplacing() const {
    if (::renameat2(AT_FDCWD, temporaryPath_.c_str(), AT_FDCWD, targetPath_.c_str(), RENAME_NOREPLACE) == 0)
      return;
    int error = errno;
    if (NoReplaceRenameMissing(error)) {
      if (::link(temporaryPath_.c_str(), targetPath_.c_str()) == 0) {
        if (::unlink(temporaryPath_.c_str()) == 0) return;
        // A second name for the output would stay behind: the move is taken back instead.
        error = errno;
        ::unlink(targetPath_.c_str());
        ThrowIoError("Could not create", targetPath_, error);
      }
      error = errno;
      if (HardLinkMissing(error)) {
        MoveOverOwnPlaceholder();
        return;
      }
    }
    if (error == EEXIST) throw OutputExists(targetPath_);
    ThrowIoError("Could not create", targetPath_, error);
  }

  // The exclusive create fails if anything is at the name, a dangling link included; the rename
  // then replaces only the empty file this run just made there. A crash between the two leaves
  // that empty file, never a lost one.
  void MoveOverOwnPlaceholder() const {
    Descriptor placeholder(::open(targetPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!placeholder) {
      if (errno == EEXIST) throw OutputExists(targetPath_);
      ThrowIoError("Could not create", targetPath_, errno);
    }
    placeholder.Reset();
    if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) == 0) return;
    const int error = errno;
    if (::unlink(targetPath_.c_str()) != 0) {
      throw IoError("Could not create " + targetPath_ + ": " + std::strerror(error) +
                    "; an empty file of this run stays at its name");
    }
    ThrowIoError("Could not create", targetPath_, error);
  }

  // Makes the new name durable too. The data is already safe and in place, so a folder that
  // cannot be synced (some file systems refuse) is not a failure of the save.
  void SyncDirectory() const {
    Descriptor directory(::open(DirectoryOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) ::fsync(directory.get());
  }

  Descriptor fd_;
  std::string temporaryPath_;
  std::string targetPath_;
  std::string keptPath_;  // the replaced file's second name, until released or put back
  bool committed_ = false;
  bool syncName_ = true;  // false while a commit leaves the folder's sync to SyncName()
};

// An unnamed file: made without a name where the system can (O_TMPFILE), otherwise named and
// unlinked at once, so that even a killed run leaves nothing behind.
class PosixScratchFile final : public ScratchFile {
 public:
  PosixScratchFile(Descriptor fd, std::string directory) : fd_(std::move(fd)), directory_(std::move(directory)) {}

  std::int64_t Size() override {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) ThrowIoError("Could not query the size of a temporary file in", directory_, errno);
    return status.st_size;
  }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    for (;;) {
      const ssize_t count = ::read(fd_.get(), buffer.data(), buffer.size());
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) ThrowIoError("Could not read a temporary file in", directory_, errno);
    }
  }

  void Seek(std::int64_t offset) override {
    if (::lseek(fd_.get(), offset, SEEK_SET) < 0) ThrowIoError("Could not seek in a temporary file in", directory_, errno);
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        ThrowIoError("Could not write a temporary file in", directory_, errno);
      }
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
  }

 private:
  Descriptor fd_;
  std::string directory_;
};

// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMostLinksFollowed = 40;

// The file a replacement must land on: a symbolic link is followed, so the link stays a link,
// also when its target does not exist yet (it is then created). A relative target is relative to
// the link's folder. Empty for a loop of links or a link that cannot be read.
std::optional<std::string> ResolveTarget(std::string path) {
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    // A link's size is its target's length, except on a few file systems that report 0.
    std::string target(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : DirectoryOf(path) + "/" + target;
  }
  return std::nullopt;
}

// The longest name the folder takes, or nothing when it does not say.
std::optional<std::size_t> LongestName(const std::string& directory) {
  const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  if (longest <= 0) return std::nullopt;
  return static_cast<std::size_t>(longest);
}

// The hidden name the new file is written under until it replaces `name`: ".NAME.<random>.tmp",
// or ".orv.<random>.tmp" where that would be longer than the folder allows, so that any name the
// folder takes can be an output.
std::string TemporaryName(const std::string& name, std::optional<std::size_t> longest) {
  std::string full = "." + name + "." + RandomSuffix() + ".tmp";
  if (longest && full.size() > *longest) return ".orv." + RandomSuffix() + ".tmp";
  return full;
}

// The old file's owner and group for its replacement, as far as this process may set them:
// root keeps both, an owner keeps a group it belongs to, anyone else keeps what a new file gets.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Not ours to give: the file keeps the owner and group a new file gets.
  }
}


// What a path that is no regular file is refused for, in the system's words where it has them.
Refusal NotARegularFile(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return SystemRefusal(path, EISDIR);
  return {path, 0, "not a regular file"};
}

// Where an output at a path would be written, found before anything is created.
struct OutputPlace {
  std::string target;  // the file it lands on: a link is followed
  std::string directory;
  std::string name;
  std::optional<std::size_t> longest;  // the longest name the folder takes, where it says
  std::optional<struct stat> old;      // the file it replaces, if any
};

// The place for an output at `path`, or why there is none: the checks CreateReplacement and
// CheckReplacement share, so that a dry run refuses what the real run refuses.
std::optional<OutputPlace> PlaceOutput(const std::string& path, Refusal* refusal) {
  if (path.empty()) {
    Report(refusal, SystemRefusal(path, ENOENT));
    return std::nullopt;
  }
  const std::optional<std::string> resolved = ResolveTarget(path);
  if (!resolved) {
    Report(refusal, SystemRefusal(path, ELOOP));
    return std::nullopt;
  }
  OutputPlace place;
  place.target = *resolved;
  struct stat status {};
  if (::stat(place.target.c_str(), &status) == 0) {
    // Only a regular file we may write is replaced: never a folder or a device.
    if (S_ISDIR(status.st_mode)) {
      Report(refusal, FolderAsOutputRefusal(path));
      return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
      Report(refusal, NotARegularFile(path, status));
      return std::nullopt;
    }
    if (!Descriptor(::open(place.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))) {
      Report(refusal, SystemRefusal(path, errno));
      return std::nullopt;
    }
    place.old = status;
  } else if (errno != ENOENT) {
    Report(refusal, SystemRefusal(path, errno));
    return std::nullopt;
  }
  place.directory = DirectoryOf(place.target);
  place.name = NameOf(place.target);
  place.longest = LongestName(place.directory);
  if (place.longest && place.name.size() > *place.longest) {
    Report(refusal, SystemRefusal(path, ENAMETOOLONG));  // refused now, not after the whole run
    return std::nullopt;
  }
  return place;
}

}  // namespace

std::unique_ptr<SourceFile> NativeFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  // Non-blocking, so that opening a named pipe cannot hang; only regular files are sources.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    Report(refusal, SystemRefusal(path, errno));
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    Report(refusal, SystemRefusal(path, errno));
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    Report(refusal, NotARegularFile(path, status));
    return nullptr;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    Report(refusal, SystemRefusal(path, errno));
    return nullptr;
  }
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::make_unique<PosixSourceFile>(std::move(fd), path);
}

bool NativeFileSystem::Exists(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  struct stat target {};
  return !(::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode));
}

bool NativeFileSystem::SameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::string NativeFileSystem::LandingPlace(const std::string& path) {
  const std::optional<std::string> target = ResolveTarget(path);
  if (!target) return path;
  // The folder through its own links: "a/x" and "link-to-a/x" are one place.
  char* folder = ::realpath(DirectoryOf(*target).c_str(), nullptr);
  if (!folder) return *target;
  std::string place = std::string(folder) + "/" + NameOf(*target);
  ::free(folder);
  return place;
}

std::unique_ptr<ReplacementFile> NativeFileSystem::CreateReplacement(const std::string& path, Refusal* refusal) {
  const std::optional<OutputPlace> place = PlaceOutput(path, refusal);
  if (!place) return nullptr;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = place->directory + "/" + TemporaryName(place->name, place->longest);
    // 0666 less the umask, as for any new file; a replaced file keeps its own owner and mode
    // (the mode last, as a change of owner may clear its set-id bits).
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) {
      if (errno == EEXIST) continue;
      Report(refusal, SystemRefusal(path, errno));
      return nullptr;
    }
    if (place->old) KeepOwner(fd.get(), *place->old);
    if (place->old && ::fchmod(fd.get(), place->old->st_mode & 07777) != 0) {
      Report(refusal, SystemRefusal(path, errno));
      fd.Reset();
      ::unlink(temporary.c_str());
      return nullptr;
    }
    return std::make_unique<PosixReplacementFile>(std::move(fd), std::move(temporary), place->target);
  }
  Report(refusal, SystemRefusal(path, EEXIST));
  return nullptr;
}

Refusal NativeFileSystem::CheckReplacement(const std::string& path, std::int64_t size) {
  Refusal refusal;
  const std::optional<OutputPlace> place = PlaceOutput(path, &refusal);
  if (!place) return refusal;
  // The new file is made in the folder: it must be a folder this process may write in.
  struct stat folder {};
  if (::stat(place->directory.c_str(), &folder) != 0) return SystemRefusal(path, errno);
  if (!S_ISDIR(folder.st_mode)) return SystemRefusal(path, ENOTDIR);
  if (::faccessat(AT_FDCWD, place->directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return SystemRefusal(path, errno);
  // The new file is written beside the old one, so it needs room for all of its bytes.
  struct statvfs room {};
  if (::statvfs(place->directory.c_str(), &room) == 0 && room.f_frsize > 0) {
    const auto freeBlocks = ::geteuid() == 0 ? room.f_bfree : room.f_bavail;
    const auto blocksNeeded = (static_cast<unsigned long long>(size) + room.f_frsize - 1) / room.f_frsize;
    if (blocksNeeded > freeBlocks) return SystemRefusal(path, ENOSPC);
  }
  return {};
}

std::unique_ptr<ScratchFile> NativeFileSystem::CreateScratch(const std::string& besidePath, Refusal* refusal) {
  const std::optional<std::string> resolved = ResolveTarget(besidePath);
  if (!resolved) {
    Report(refusal, SystemRefusal(besidePath, ELOOP));
    return nullptr;
  }
  const std::string directory = DirectoryOf(*resolved);
#ifdef O_TMPFILE
  Descriptor unnamed(::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (unnamed) return std::make_unique<PosixScratchFile>(std::move(unnamed), directory);
  // Without unnamed files here (EOPNOTSUPP, EISDIR on old kernels) a named one is tried; any other
  // reason (no room, no folder, too many open files) is the reason.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    Report(refusal, SystemRefusal(directory, errno));
    return nullptr;
  }
#endif
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = directory + "/.orv." + RandomSuffix() + ".chunk";
    Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) continue;
      Report(refusal, SystemRefusal(directory, errno));
      return nullptr;
    }
    // Named only for this moment: a name left behind would outlive the run.
    if (::unlink(path.c_str()) != 0) {
      Report(refusal, SystemRefusal(path, errno));
      return nullptr;
    }
    return std::make_unique<PosixScratchFile>(std::move(fd), directory);
  }
  Report(refusal, SystemRefusal(directory, EEXIST));
  return nullptr;
}

}  // namespace orvandel

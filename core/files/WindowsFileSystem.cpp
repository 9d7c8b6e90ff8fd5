// NativeFileSystem on Windows. Paths arrive as UTF-8 and are turned into absolute UTF-16 paths
// with the "\\?\" prefix, so that paths longer than MAX_PATH work and no name is reinterpreted.
#include <windows.h>

#include <winioctl.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/files/FileSystem.h"
#include "core/WindowsText.h"

namespace orvandel {
namespace {

std::string ErrorText(DWORD error);

}  // namespace

std::string SystemErrorText(long code) { return ErrorText(static_cast<DWORD>(code)); }

bool IsNoRoomError(long code) {
  return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL || code == ERROR_FILE_TOO_LARGE;
}

namespace {

// The system's own wording of an error code, in one line.
std::string ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return Utf8FromWide(text);
}

[[noreturn]] void ThrowIoError(std::string_view what, const std::string& path, DWORD error) {
  if (IsNoRoomError(static_cast<long>(error)))
    throw NoRoomError(std::string(what) + " " + path + ": " + ErrorText(error));
  throw IoError(std::string(what) + " " + path + ": " + ErrorText(error));
}

// A Windows handle that closes itself.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  ~Handle() { Reset(); }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  // Closes and reports the result, for files whose last writes must not be lost silently.
  bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Windows drops a trailing dot or space from a name before it looks the name up, so "a.dat."
// would quietly open "a.dat". Such a name is treated as naming nothing.
bool HasNameEndingInDotOrSpace(std::wstring_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::wstring_view name = path.substr(start, end - start);
    if (!name.empty() && name != L"." && name != L".." && name != L"?" &&
        (name.back() == L'.' || name.back() == L' ')) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// A path through the device namespace ("\\.\" or "\\?\", as GetFullPathNameW writes
// "//./" and "//?/" too) in its "\\?\" form when it reaches a file on a drive or a share
// ("\\.\C:\x.dat", "\\?\UNC\server\share\x.dat"); empty for a device itself ("\\.\NUL",
// "\\.\C:", "\\.\PhysicalDrive0").
std::optional<std::wstring> FileInDeviceNamespace(std::wstring_view full) {
  const std::wstring_view rest = full.substr(4);
  const auto isLetter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
  const bool onDrive = rest.size() > 3 && isLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
  const bool onShare = rest.size() > 4 && rest.starts_with(L"UNC\\");
  if (!onDrive && !onShare) return std::nullopt;
  return LR"(\\?\)" + std::wstring(rest);
}

// The absolute "\\?\" form of a path that names a file on a disk; empty for a path that is not
// valid UTF-8, names a device (NUL, CON, COM1, "\\.\NUL"), or has a name ending in a dot or space.
std::optional<std::wstring> ExtendedPath(const std::string& path) {
  std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  if (wide->starts_with(LR"(\\?\)")) return wide;
  if (HasNameEndingInDotOrSpace(*wide)) return std::nullopt;
  const DWORD length = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide->c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return std::nullopt;
  full.resize(written);
  if (full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)")) return FileInDeviceNamespace(full);
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

class WindowsSourceFile final : public SourceFile {
 public:
  // path: as the user wrote it, for messages.
  WindowsSourceFile(Handle handle, std::string path) : handle_(std::move(handle)), path_(std::move(path)) {}

  std::int64_t Size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size))
      ThrowIoError("Could not query the size of", path_, GetLastError());
    return size.QuadPart;
  }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    DWORD count = 0;
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &count, nullptr)) {
      ThrowIoError("Could not read", path_, GetLastError());
    }
    return count;
  }

  void Seek(std::int64_t offset) override {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN)) {
      ThrowIoError("Could not seek in", path_, GetLastError());
    }
  }

  // A read with an offset on a handle opened for plain reads: it starts at the offset, whatever
  // the position (which it moves, so ReadSome and ReadSomeAt are not mixed on one file).
  bool ReadsAtOffsets() const override { return true; }
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD count = 0;
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &count, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) return 0;
      ThrowIoError("Could not read", path_, error);
    }
    return count;
  }

 private:
  Handle handle_;
  std::string path_;
};

std::wstring RandomSuffix() {
  std::random_device random;  // the system's generator (rand_s) with MinGW
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring suffix;
  for (int i = 0; i < 4; ++i) {
    const unsigned value = random();
    for (int shift = 0; shift < 16; shift += 4) suffix += kDigits[(value >> shift) & 15];
  }
  return suffix;
}

// The hidden name the new file is written under, beside the target. A name near the folder's
// limit of 255 characters gets a short one instead, so that any name the folder takes can be an
// output.
std::wstring TemporaryName(const std::wstring& name) {
  constexpr std::size_t kLongestName = 255;
  std::wstring full = name + L"." + RandomSuffix() + L".tmp";
  if (full.size() > kLongestName) return L"orv." + RandomSuffix() + L".tmp";
  return full;
}

// A replace or rename refused because another program has the target open.
bool IsInUse(DWORD error, const std::wstring& target) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE) {
    return true;
  }
  // Access is denied, too, when the target is open without delete sharing; a read-only target
  // is denied for its own reason.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

// Writes to "<name>.<random>.tmp" (hidden) beside the target, gives it the attributes the target
// had when synced, and moves it into place on Commit.
class WindowsReplacementFile final : public ReplacementFile {
 public:
  WindowsReplacementFile(Handle handle, std::wstring temporaryPath, std::wstring targetPath, DWORD attributes,
                         std::string displayPath)
      : handle_(std::move(handle)),
        temporaryPath_(std::move(temporaryPath)),
        targetPath_(std::move(targetPath)),
        attributes_(attributes),
        displayPath_(std::move(displayPath)) {}

  ~WindowsReplacementFile() override {
    if (!committed_) {
      handle_.Reset();
      DeleteFileW(temporaryPath_.c_str());
    }
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD count = 0;
      if (!WriteFile(handle_.get(), bytes.data(), wanted, &count, nullptr)) {
        ThrowIoError("Could not write", displayPath_, GetLastError());
      }
      bytes = bytes.subspan(count);
    }
  }

  void Sync() override {
    if (!FlushFileBuffers(handle_.get())) ThrowIoError("Could not save", displayPath_, GetLastError());
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes_;
    if (!SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic)) {
      ThrowIoError("Could not save", displayPath_, GetLastError());
    }
    if (!handle_.Close()) ThrowIoError("Could not save", displayPath_, GetLastError());
  }

  // Without leave to replace, the move fails if anything is at the path, in one step.
  void Commit(bool replaceExisting) override {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temporaryPath_.c_str(), targetPath_.c_str(), flags)) {
      const DWORD error = GetLastError();
      if (!replaceExisting && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        throw OutputExists(displayPath_);
      }
      if (IsInUse(error, targetPath_)) {
        throw IoError("Could not replace " + displayPath_ +
                      ": the file is in use by another program. It was left as it was; close the "
                      "other program and try again.");
      }
      ThrowIoError(replaceExisting ? "Could not replace" : "Could not create", displayPath_, error);
    }
    committed_ = true;
  }

 private:
  Handle handle_;
  std::wstring temporaryPath_;
  std::wstring targetPath_;
  DWORD attributes_;
  std::string displayPath_;
  bool committed_ = false;
};

// A hidden file that the system deletes when its handle closes, however the run ends.
class WindowsScratchFile final : public ScratchFile {
 public:
  WindowsScratchFile(Handle handle, std::string folder) : handle_(std::move(handle)), folder_(std::move(folder)) {}

  std::int64_t Size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size))
      ThrowIoError("Could not query the size of a temporary file in", folder_, GetLastError());
    return size.QuadPart;
  }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    DWORD count = 0;
    if (!ReadFile(handle_.get(), buffer.data(), wanted, &count, nullptr))
      ThrowIoError("Could not read a temporary file in", folder_, GetLastError());
    return count;
  }

  void Seek(std::int64_t offset) override {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN))
      ThrowIoError("Could not seek in a temporary file in", folder_, GetLastError());
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD count = 0;
      if (!WriteFile(handle_.get(), bytes.data(), wanted, &count, nullptr))
        ThrowIoError("Could not write a temporary file in", folder_, GetLastError());
      bytes = bytes.subspan(count);
    }
  }

 private:
  Handle handle_;
  std::string folder_;
};

// Opens a path for its attributes only, following links, as an existing file or folder.
Handle OpenForQuery(const std::wstring& path) {
  return Handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The file a replacement must land on: a symbolic link is followed, so the link stays a link.
std::wstring ResolveTarget(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const Handle file = OpenForQuery(path);
  if (!file) return path;
  const DWORD length = GetFinalPathNameByHandleW(file.get(), nullptr, 0, FILE_NAME_NORMALIZED);
  if (length == 0) return path;
  std::wstring resolved(length, L'\0');
  const DWORD written = GetFinalPathNameByHandleW(file.get(), resolved.data(), length, FILE_NAME_NORMALIZED);
  if (written == 0 || written >= length) return path;
  resolved.resize(written);
  return resolved;
}

// The head of a symbolic link's reparse data, laid out as REPARSE_DATA_BUFFER (which the SDK
// keeps among the driver headers); the names follow it.
struct SymbolicLinkHead {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
  ULONG flags;
};

// Where a symbolic link points, as an absolute path, read from the link itself: for a link whose
// target is missing, which cannot be opened through it. Empty for any other path.
std::optional<std::wstring> LinkTarget(const std::wstring& link) {
  const Handle file(CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::vector<std::byte> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  if (!file || !DeviceIoControl(file.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                static_cast<DWORD>(data.size()), &size, nullptr))
    return std::nullopt;
  SymbolicLinkHead head{};
  if (size < sizeof head) return std::nullopt;
  std::memcpy(&head, data.data(), sizeof head);
  if (head.tag != IO_REPARSE_TAG_SYMLINK || sizeof head + head.substituteOffset + head.substituteLength > size)
    return std::nullopt;
  std::wstring target(head.substituteLength / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data.data() + sizeof head + head.substituteOffset, head.substituteLength);
  if (head.flags & SYMLINK_FLAG_RELATIVE) {
    // Beside the link, with its ".." folded: GetFullPathNameW leaves a "\\?\" path as it is.
    std::wstring joined = link.substr(0, link.find_last_of(L'\\') + 1) + target;
    if (joined.starts_with(LR"(\\?\UNC\)")) {
      joined = LR"(\\)" + joined.substr(8);
    } else if (joined.starts_with(LR"(\\?\)")) {
      joined = joined.substr(4);
    }
    const DWORD length = GetFullPathNameW(joined.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD written = length == 0 ? 0 : GetFullPathNameW(joined.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return std::nullopt;
    full.resize(written);
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full.substr(2) : LR"(\\?\)" + full;
  }
  // An absolute target is an NT path, "\??\C:\x.dat": the same as "\\?\C:\x.dat".
  if (target.starts_with(LR"(\??\)")) return LR"(\\?\)" + target.substr(4);
  return std::nullopt;
}

// As many links as are followed to a missing target before the path is taken for a loop.
constexpr int kMostLinks = 40;

bool IsRegularDiskFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::unique_ptr<SourceFile> NativeFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  const std::optional<std::wstring> extended = ExtendedPath(path);
  if (!extended) {
    Report(refusal, SystemRefusal(path, ERROR_INVALID_NAME));
    return nullptr;
  }
  // Sharing read and write, so that a station program that keeps its file open can go on
  // logging, and delete, so that it can also replace the file while we read.
  Handle file(CreateFileW(extended->c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    Refusal refused = SystemRefusal(path, static_cast<long>(error));
    // Said as for a held output: the system's "sharing violation" tells a user nothing.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
      refused.reason = "the file is in use by another program";
    Report(refusal, std::move(refused));
    return nullptr;
  }
  if (!IsRegularDiskFile(file.get())) {
    Report(refusal, {path, 0, "not a regular file"});
    return nullptr;
  }
  return std::make_unique<WindowsSourceFile>(std::move(file), path);
}

bool NativeFileSystem::Exists(const std::string& path) {
  const std::optional<std::wstring> extended = ExtendedPath(path);
  if (!extended) return false;
  const DWORD attributes = GetFileAttributesW(extended->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

// The volume and file index that name a file whatever path reaches it; empty when it cannot be opened.
std::optional<std::tuple<DWORD, DWORD, DWORD>> FileIdentity(const std::string& path) {
  const std::optional<std::wstring> extended = ExtendedPath(path);
  if (!extended) return std::nullopt;
  // No access asked: a file another program holds open is still identified.
  Handle file(CreateFileW(extended->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!file || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
  return std::tuple{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

}  // namespace

bool NativeFileSystem::SameFile(const std::string& first, const std::string& second) {
  const auto a = FileIdentity(first);
  return a && a == FileIdentity(second);
}

namespace {

// Where an output at a path would be written, found before anything is created.
struct OutputPlace {
  std::wstring target;     // the file it lands on: a link is followed
  std::wstring directory;  // with its trailing separator
  std::wstring name;
  DWORD keptAttributes = FILE_ATTRIBUTE_ARCHIVE;  // what the new file gets
};

// The place for an output at `path`, or why there is none: the checks CreateReplacement and
// CheckReplacement share, so that a dry run refuses what the real run refuses.
std::optional<OutputPlace> PlaceOutput(const std::string& path, Refusal* refusal) {
  const auto refuse = [&](DWORD error) {
    Report(refusal, SystemRefusal(path, static_cast<long>(error)));
    return std::nullopt;
  };
  const std::optional<std::wstring> extended = ExtendedPath(path);
  if (!extended || IsSeparator(extended->back())) return refuse(ERROR_INVALID_NAME);
  OutputPlace place;
  place.target = *extended;
  DWORD attributes = GetFileAttributesW(place.target.c_str());
  DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
  // A link to a missing file: the new file is made where it points, and the link stays, as on Linux.
  // Windows shows such a link as a reparse point that cannot be opened, Wine as a missing file.
  for (int depth = 0; depth < kMostLinks; ++depth) {
    const bool mayBeLink = attributes == INVALID_FILE_ATTRIBUTES
                               ? error == ERROR_FILE_NOT_FOUND
                               : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !OpenForQuery(place.target);
    if (!mayBeLink) break;
    const std::optional<std::wstring> next = LinkTarget(place.target);
    if (!next) {
      if (attributes == INVALID_FILE_ATTRIBUTES) break;  // nothing at all: a new file
      return refuse(ERROR_CANT_RESOLVE_FILENAME);
    }
    place.target = *next;
    attributes = GetFileAttributesW(place.target.c_str());
    error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    place.target = ResolveTarget(place.target, attributes);
    DWORD kept = GetFileAttributesW(place.target.c_str());
    if (kept == INVALID_FILE_ATTRIBUTES) return refuse(GetLastError());
    // Only a regular file we may write is replaced: never a folder, a device or a read-only file.
    // A file another program holds open is left to Commit, which says so by name.
    if ((kept & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      Report(refusal, FolderAsOutputRefusal(path));
      return std::nullopt;
    }
    Handle existing(CreateFileW(place.target.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (existing) {
      if (!IsRegularDiskFile(existing.get())) {
        Report(refusal, {path, 0, "not a regular file"});
        return std::nullopt;
      }
    } else if (const DWORD openError = GetLastError(); openError != ERROR_SHARING_VIOLATION) {
      return refuse(openError);
    }
    if ((kept & FILE_ATTRIBUTE_READONLY) != 0) return refuse(ERROR_ACCESS_DENIED);
    kept &= FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    place.keptAttributes = kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept;
  } else if (error != ERROR_FILE_NOT_FOUND) {
    return refuse(error);  // a missing folder, a path through a file, a device
  }
  const std::size_t slash = place.target.find_last_of(L"\\/");
  place.directory = place.target.substr(0, slash + 1);
  place.name = place.target.substr(slash + 1);
  return place;
}

}  // namespace

std::unique_ptr<ReplacementFile> NativeFileSystem::CreateReplacement(const std::string& path, Refusal* refusal) {
  std::optional<OutputPlace> place = PlaceOutput(path, refusal);
  if (!place) return nullptr;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring temporary = place->directory + TemporaryName(place->name);
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                            nullptr));
    if (!file) {
      error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      break;
    }
    return std::make_unique<WindowsReplacementFile>(std::move(file), std::move(temporary),
                                                    std::move(place->target), place->keptAttributes, path);
  }
  Report(refusal, SystemRefusal(path, static_cast<long>(error)));
  return nullptr;
}

Refusal NativeFileSystem::CheckReplacement(const std::string& path, std::int64_t size) {
  Refusal refusal;
  const std::optional<OutputPlace> place = PlaceOutput(path, &refusal);
  if (!place) return refusal;
  // The new file is made in the folder: it must be one. (Whether this user may write there is
  // told only by trying.)
  const DWORD folder = GetFileAttributesW(place->directory.c_str());
  if (folder == INVALID_FILE_ATTRIBUTES) return SystemRefusal(path, static_cast<long>(GetLastError()));
  if ((folder & FILE_ATTRIBUTE_DIRECTORY) == 0) return SystemRefusal(path, ERROR_DIRECTORY);
  // The new file is written beside the old one, so it needs room for all of its bytes.
  ULARGE_INTEGER available{};
  if (GetDiskFreeSpaceExW(place->directory.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart < static_cast<std::uint64_t>(size)) {
    return SystemRefusal(path, ERROR_DISK_FULL);
  }
  return {};
}

std::unique_ptr<ScratchFile> NativeFileSystem::CreateScratch(const std::string& besidePath, Refusal* refusal) {
  const std::optional<std::wstring> extended = ExtendedPath(besidePath);
  if (!extended) {
    Report(refusal, SystemRefusal(besidePath, ERROR_INVALID_NAME));
    return nullptr;
  }
  const std::wstring directory = extended->substr(0, extended->find_last_of(L"\\/") + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::wstring path = directory + L"orv." + RandomSuffix() + L".chunk";
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      Report(refusal, SystemRefusal(Utf8FromWide(directory), static_cast<long>(error)));
      return nullptr;
    }
    return std::make_unique<WindowsScratchFile>(std::move(file), Utf8FromWide(directory));
  }
  Report(refusal, SystemRefusal(Utf8FromWide(directory), ERROR_FILE_EXISTS));
  return nullptr;
}

}  // namespace orvandel

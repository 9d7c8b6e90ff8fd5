#include "RefusalReason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "HistoryFormat.h"

namespace orvandel::cli {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string SourceReason(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SystemReason(errno);
  struct stat status {};
  const bool measured = ::fstat(fd, &status) == 0;
  const int error = errno;
  std::array<std::byte, kProbeLength> probe{};
  const bool probed = measured && S_ISREG(status.st_mode) &&
                      ::pread(fd, probe.data(), probe.size(), 0) == static_cast<ssize_t>(probe.size());
  ::close(fd);
  if (!measured) return SystemReason(error);
  if (S_ISDIR(status.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  const auto size = static_cast<std::int64_t>(status.st_size);
  const std::string bytes = std::to_string(size) + " bytes";
  if (size < kSmallestHistoryFile)
    return bytes + ", fewer than the " + std::to_string(kSmallestHistoryFile) +
           " of the smallest history file";
  if (probed && RecogniseHistoryFormat(size, probe) != HistoryFormat::Unrecognised)
    return "a history file of its own kind";
  return bytes +
         ": neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value above 300 "
         "at byte 12";
}

std::string OutputReason(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return SystemReason(EISDIR);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (::access(path.c_str(), W_OK) != 0) return SystemReason(errno);
  }
  const std::string folder = FolderOf(path);
  if (::stat(folder.c_str(), &status) != 0) return SystemReason(errno);
  if (!S_ISDIR(status.st_mode)) return SystemReason(ENOTDIR);
  if (::access(folder.c_str(), W_OK) != 0) return SystemReason(errno);
  return "no new file can be made in " + folder;
}

}  // namespace orvandel::cli

#include "RefusalReason.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "HistoryFormat.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace orvandel::cli {
namespace {

namespace fs = std::filesystem;

std::string SystemReason(int error) { return std::strerror(error); }

// Paths are UTF-8 throughout the program.
fs::path PathOf(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

}  // namespace

std::string SourceReason(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  if (error) return SystemReason(error.value());
  if (fs::is_directory(status)) return SystemReason(EISDIR);
  if (!fs::is_regular_file(status)) return "not a regular file";
  const auto size = static_cast<std::int64_t>(fs::file_size(PathOf(path), error));
  if (error) return SystemReason(error.value());
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return SystemReason(errno);
  const std::string bytes = std::to_string(size) + " bytes";
  if (size < kSmallestHistoryFile)
    return bytes + ", fewer than the " + std::to_string(kSmallestHistoryFile) +
           " of the smallest history file";
  std::array<std::byte, kProbeLength> probe{};
  const bool probed = std::fread(probe.data(), 1, probe.size(), file.get()) == probe.size();
  if (probed && RecogniseHistoryFormat(size, probe) != HistoryFormat::Unrecognised)
    return "a history file of its own kind";
  return bytes +
         ": neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value above 300 "
         "at byte 12";
}

std::string OutputReason(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  if (!error) {
    if (fs::is_directory(status)) return SystemReason(EISDIR);
    if (!fs::is_regular_file(status)) return "not a regular file";
  }
  fs::path folder = PathOf(path).parent_path();
  if (folder.empty()) folder = ".";
  const fs::file_status folderStatus = fs::status(folder, error);
  if (error) return SystemReason(error.value());
  if (!fs::is_directory(folderStatus)) return SystemReason(ENOTDIR);
#ifndef _WIN32
  if (::access(folder.c_str(), W_OK) != 0) return SystemReason(errno);
#endif
  return "no new file can be made in " +
         std::string(reinterpret_cast<const char*>(folder.u8string().c_str()));
}

}  // namespace orvandel::cli

/*
 * Works on the path's text alone, without touching the disk, to get a bare name and build a yearly
 * file name on it.
 */
#include "core/files/OutputNames.h"

namespace orvandel {

namespace {

// Elsewhere "\" and ":" are ordinary characters of a file name.
#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\:";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

}  // namespace

std::string BaseName(std::string_view path) {
  const std::size_t separator = path.find_last_of(kFolderSeparators);
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  // "a.b.dat" gives "a.b", and ".dat" gives an empty name.
  return std::string(name.substr(0, name.rfind('.')));
}

std::string YearFileName(std::string_view sourcePath, std::int64_t year) {
  return BaseName(sourcePath) + std::to_string(year) + ".dat";
}

}  // namespace orvandel

/*
 * Derives a year file's name from its source path: /data/log.old.dat with 2020 gives
 * log.old2020.dat.
 */
#include "OutputNames.h"

namespace orvandel {

std::string BaseName(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\:");
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  // Without a dot, rfind returns npos and the name stays whole.
  return std::string(name.substr(0, name.rfind('.')));
}

std::string YearFileName(std::string_view sourcePath, std::int64_t year) {
  return BaseName(sourcePath) + std::to_string(year) + ".dat";
}

}  // namespace orvandel

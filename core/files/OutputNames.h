#pragma once
// The names proposed for new files: the source's file name without its folder and its last
// extension, then what the file holds. Shared by the window and the command line.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvandel {

// The folder ends at the last folder separator: "/" here; on Windows also "\" and a drive's
// colon. The extension starts at the last "." after it. A name without "." stays whole.
std::string BaseName(std::string_view path);

// The name for one year of a source: "history.dat" and 2024 give "history2024.dat".
std::string YearFileName(std::string_view sourcePath, std::int64_t year);

}  // namespace orvandel

#pragma once
// The second line of a refusal: which file, and why, in the system's words where it has them
// ("No such file or directory"). The operations only say what they refused; the path is looked at
// again here to tell the reason.

#include <string>

namespace orvandel::cli {

// Why a source cannot be used: it cannot be opened, is no regular file, is too small, or is of
// neither kind.
std::string SourceReason(const std::string& path);

// Why an output cannot be created at the path (its folder is missing or not writable, a folder is
// in the way).
std::string OutputReason(const std::string& path);

}  // namespace orvandel::cli

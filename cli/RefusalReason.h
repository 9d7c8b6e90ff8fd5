#pragma once
// Why a file is no history source, in the words the operations refuse it with: the reason the
// core's Refusal carries ("No such file or directory", "40 bytes, fewer than the 64 ...").

#include <string>

namespace orvandel::cli {

// Why a source cannot be used: it cannot be opened, is no regular file, is too small, or is of
// neither kind.
std::string SourceReason(const std::string& path);

}  // namespace orvandel::cli

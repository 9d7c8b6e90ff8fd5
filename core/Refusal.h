#pragma once
// Why a file operation refused a file before any work: the path the refusal concerns, the
// system's error code where the system gave one, and the reason in words. The file system fills it
// where it learns the error, so that no one has to guess the reason afterwards.

#include <string>

namespace orvandel {

struct Refusal {
  std::string path;
  long code = 0;       // errno on POSIX, GetLastError() on Windows; 0 for a reason of the program's own
  std::string reason;  // the system's wording of `code`, or the program's own words

  bool refused() const { return !reason.empty(); }
};

// The system's own wording of one of its error codes ("No such file or directory").
std::string SystemErrorText(long code);

inline Refusal SystemRefusal(std::string path, long code) {
  return {std::move(path), code, SystemErrorText(code)};
}

// Hands a refusal to a caller who asked for it.
inline void Report(Refusal* into, Refusal refusal) {
  if (into) *into = std::move(refusal);
}

}  // namespace orvandel

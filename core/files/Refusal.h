#pragma once
// Why a file operation refused a file before any work: the path the refusal concerns, the
// system's error code where the system gave one, the reason in words, and its kind. The file
// system fills it where it learns the error, and the operation names the kind where it refuses,
// so that no one has to guess the reason afterwards from its words.

#include <string>

namespace orvandel {

// What kind of refusal it is, for scripts: stable, unlike the words, which follow the system's
// language. Set where the refusal is made.
enum class RefusalKind {
  Unspecified,
  SourceUnreadable,  // a source cannot be opened, or is no regular file
  NotAHistoryFile,   // a source too small, or of neither kind
  KindsDiffer,       // the sources of one merge are of different kinds
  SourceIsOutput,    // an output that is its run's own source
  OutputExists,      // an output is there and may not be replaced
  OutputUnwritable,  // no file can be made at an output
  NoRoom,            // the disk, a quota or a file size limit leaves no room for an output
  TwoNamesOneFile,   // two outputs of one run reach one file
};

struct Refusal {
  std::string path;
  long code = 0;       // errno on POSIX, GetLastError() on Windows; 0 for a reason of the program's own
  std::string reason;  // the system's wording of `code`, or the program's own words
  RefusalKind kind = RefusalKind::Unspecified;

  bool refused() const { return !reason.empty(); }
};

// The system's own wording of one of its error codes ("No such file or directory").
std::string SystemErrorText(long code);
// Whether a system error code says there is no room left for a file (a full disk, a quota, the
// file size limit).
bool IsNoRoomError(long code);

// A refusal in the system's words; of kind NoRoom when that is what the code says, and otherwise
// of the kind its caller gives it (see SourceRefusal, OutputRefusal).
inline Refusal SystemRefusal(std::string path, long code) {
  return {std::move(path), code, SystemErrorText(code),
          IsNoRoomError(code) ? RefusalKind::NoRoom : RefusalKind::Unspecified};
}

// What the file system said when a source would not open, or an output could not be made: the
// caller knows which it asked for.
inline Refusal SourceRefusal(Refusal refusal) {
  refusal.kind = RefusalKind::SourceUnreadable;
  return refusal;
}
inline Refusal OutputRefusal(Refusal refusal) {
  if (refusal.kind == RefusalKind::Unspecified) refusal.kind = RefusalKind::OutputUnwritable;
  return refusal;
}

// An output named where a folder is: no file can be made there, with leave to replace or without.
inline Refusal FolderAsOutputRefusal(std::string path) {
  return {std::move(path), 0, "a folder, not a file: name a file inside it", RefusalKind::OutputUnwritable};
}

// Hands a refusal to a caller who asked for it.
inline void Report(Refusal* into, Refusal refusal) {
  if (into) *into = std::move(refusal);
}

}  // namespace orvandel

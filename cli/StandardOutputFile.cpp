/*
 * Passes bytes to stdio's stdout and turns a short write or failed flush into an IoError with
 * errno's text.
 */
#include "StandardOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Errors.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace orvandel::cli {
namespace {

[[noreturn]] void ThrowWriteFailed() {
  throw IoError(std::string("Could not write to standard output: ") + std::strerror(errno));
}

}  // namespace

StandardOutputFile::StandardOutputFile() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

void StandardOutputFile::WriteAll(std::span<const std::byte> bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ThrowWriteFailed();
}

// fwrite may only have filled stdio's buffer, so a failed write can first show here; Commit
// flushes for the same reason.
void StandardOutputFile::Sync() {
  if (std::fflush(stdout) != 0) ThrowWriteFailed();
}

void StandardOutputFile::Commit(bool) { Sync(); }

}  // namespace orvandel::cli

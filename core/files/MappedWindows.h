#pragma once
// Read-only windows on a file, for the machine's own files on Linux. A file that shrinks while
// mapped would end the program with a bus error where its bytes are gone: a handler, installed
// with the first window, lays zero pages over the rest of the window the fault hit and marks the
// window, so the reader finds the loss and reports the source as shrunk. Bus errors elsewhere go
// on to whatever handler was there before.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/FileSystem.h"

namespace orvandel {

// [offset, offset + length) of the open file `fd`, or empty where it cannot be mapped (not Linux,
// too many windows at once, the system refused).
std::unique_ptr<MappedWindow> MapFileWindow(int fd, std::int64_t offset, std::size_t length);

}  // namespace orvandel

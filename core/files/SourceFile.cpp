/*
 * Refuses a read at a given offset by throwing std::logic_error, using neither argument.
 */
#include <stdexcept>

#include "core/files/FileSystem.h"

namespace orvandel {

std::size_t SourceFile::ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) {
  (void)offset;
  (void)buffer;
  throw std::logic_error("this source is read in order only");
}

}  // namespace orvandel

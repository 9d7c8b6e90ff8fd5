// The least any pass over a history file can cost: read it as the operations do (in blocks, through
// the same reader) and add up its 8-byte words, looking at nothing. Against `cat FILE > /dev/null`
// it shows what is left for the work a pass does on each record.
//
// Usage: read_floor FILE   (prints the sum, so that the adding cannot be left out)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "FileIO.h"
#include "RecordStream.h"
#include "RunMonitor.h"

int main(int argc, char** argv) {
  using namespace orvandel;
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor FILE\n");
    return 2;
  }
  NativeFileSystem files;
  const std::unique_ptr<SourceFile> source = files.OpenSource(argv[1]);
  if (!source) {
    std::fprintf(stderr, "read_floor: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::int64_t size = source->Size();
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  const OperationOptions options;
  RunMonitor monitor(options, size);
  SourceReader reader(*source, argv[1], size, kWord, monitor);
  std::uint64_t sum = 0;
  for (std::int64_t remaining = size / static_cast<std::int64_t>(kWord); remaining > 0;) {
    const std::span<const std::byte> block = reader.NextRecords(kWord, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kWord);
    for (std::size_t offset = 0; offset < block.size(); offset += kWord) {
      std::uint64_t word;
      std::memcpy(&word, block.data() + offset, kWord);
      sum += word;
    }
  }
  std::printf("%llu\n", static_cast<unsigned long long>(sum));
}

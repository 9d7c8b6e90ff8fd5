// The least any pass over a history file can cost: read it as the operations do (in blocks, through
// the same reader) and add up its 8-byte words, looking at nothing. Against `cat FILE > /dev/null`
// it shows what is left for the work a pass does on each record. With THREADS 2, each of two
// threads reads half the file: the floor for a pass that used both cores of a small machine.
//
// Usage: read_floor FILE [THREADS]   (prints the sum, so that the adding cannot be left out)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/operations/FileIO.h"
#include "core/files/RecordStream.h"
#include "core/files/RunMonitor.h"

namespace {

using namespace orvandel;

constexpr std::size_t kWord = sizeof(std::uint64_t);

// The sum of the words in [first, first + words) of the file.
std::uint64_t SumWords(const std::string& path, std::int64_t first, std::int64_t words) {
  NativeFileSystem files;
  const std::unique_ptr<SourceFile> source = files.OpenSource(path);
  if (!source) throw std::runtime_error("cannot open " + path);
  source->Seek(first * static_cast<std::int64_t>(kWord));
  const OperationOptions options;
  const std::int64_t bytes = words * static_cast<std::int64_t>(kWord);
  RunMonitor monitor(options, bytes);
  SourceReader reader(*source, path, bytes, kWord, monitor);
  std::uint64_t sum = 0;
  for (std::int64_t remaining = words; remaining > 0;) {
    const std::span<const std::byte> block = reader.NextRecords(kWord, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / kWord);
    for (std::size_t offset = 0; offset < block.size(); offset += kWord) {
      std::uint64_t word;
      std::memcpy(&word, block.data() + offset, kWord);
      sum += word;
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: read_floor FILE [THREADS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int threads = argc == 3 ? std::stoi(argv[2]) : 1;
  try {
    NativeFileSystem files;
    const std::unique_ptr<SourceFile> source = files.OpenSource(path);
    if (!source) throw std::runtime_error("cannot open " + path);
    const std::int64_t words = source->Size() / static_cast<std::int64_t>(kWord);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(threads));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    std::vector<std::jthread> workers;
    for (int part = 0; part < threads; ++part) {
      const std::int64_t first = words * part / threads, end = words * (part + 1) / threads;
      const auto index = static_cast<std::size_t>(part);
      workers.emplace_back([&, index, first, end] {
        try {
          sums[index] = SumWords(path, first, end - first);
        } catch (...) {
          failures[index] = std::current_exception();
        }
      });
    }
    workers.clear();  // joins
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    std::uint64_t sum = 0;
    for (const std::uint64_t part : sums) sum += part;
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "read_floor: %s\n", error.what());
    return 1;
  }
}

#pragma once
// Small history files built in code: records carry a distinguishing tag in their opaque bytes,
// so a test can tell exactly which record landed where.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format/HistoryFormat.h"
#include "core/time/UnixTime.h"

namespace orvandel::testing {

using Bytes = std::vector<std::byte>;

// Seconds since 1900-01-01 00:00 UTC of a UTC calendar time.
std::uint32_t Stamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The DateTime (days since 1899-12-30) of a calendar time.
DateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A 36-byte record with the stamp and a tag in its opaque bytes.
Bytes Record36(std::uint32_t stamp, std::uint8_t tag = 0);
// A 56-byte record with the DateTime, a probe float above 300 and a tag.
Bytes Record56(DateTime time, std::uint8_t tag = 0);
// A trailer whose first 16 bytes are recognisable and whose count/first/last are junk.
Bytes Trailer(std::uint8_t tag = 0xA5);

Bytes File36(const std::vector<Bytes>& records, const Bytes& trailer = Trailer());
Bytes File56(const std::vector<Bytes>& records);
Bytes Concat(const std::vector<Bytes>& parts);

struct TrailerFields {
  std::uint32_t count;
  std::uint32_t first;
  std::uint32_t last;
};
TrailerFields ReadTrailer(const Bytes& file);

// Paths as the core takes them, UTF-8 on every system, to and from the standard library's.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// A fresh folder that is removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return Utf8(root_ / FsPath(name)); }
  const std::filesystem::path& root() const { return root_; }
  // Names in the folder, for checking that no temporary file was left behind.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path root_;
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// Sets LocalEpoch for one standard bias and restores it afterwards.
class ScopedBias {
 public:
  explicit ScopedBias(int biasMinutes) : saved_(LocalEpoch) { LocalEpoch = LocalEpochForBias(biasMinutes); }
  ~ScopedBias() { LocalEpoch = saved_; }
  ScopedBias(const ScopedBias&) = delete;
  ScopedBias& operator=(const ScopedBias&) = delete;

 private:
  DateTime saved_;
};

}  // namespace orvandel::testing

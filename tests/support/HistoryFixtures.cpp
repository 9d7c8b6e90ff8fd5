/*
 * Builds records and trailers as byte vectors, joins them into history files, and writes and reads
 * such files in a temporary folder. A record is first filled with tag bytes and then gets its time
 * and probe float written over them, so that order must stay. Nothing here sorts or checks
 * records: a file holds them in the order given, which lets tests build files with wrong clocks.
 */
#include "HistoryFixtures.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "core/format/ByteOrder.h"
#include "core/time/Calendar.h"

namespace orvandel::testing {
namespace {

// Counted in days from 1970-01-01, as DaysFromCivil counts.
constexpr std::int64_t kUnixDayOf1900 = -25567;  // 1900-01-01

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) { StoreU32(bytes, offset, value); }

void PutF32(Bytes& bytes, std::size_t offset, float value) {
  PutU32(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

// Stored as two 32-bit halves, the low one first.
void PutF64(Bytes& bytes, std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  PutU32(bytes, offset, static_cast<std::uint32_t>(bits));
  PutU32(bytes, offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

// The value follows the byte's place in the whole record, not its distance from `from`: tag 1 puts
// 9 at byte 8. It wraps past 255, and different tags differ in every byte filled.
void Tag(Bytes& record, std::size_t from, std::uint8_t tag) {
  for (std::size_t i = from; i < record.size(); ++i)
    record[i] = std::byte{static_cast<std::uint8_t>(tag + i)};
}

}  // namespace

// 1900-01-02 00:01:00 gives 86400 + 60 = 86460. The result is cut to 32 bits, so times before 1900
// or after 2036-02-07 06:28:15 wrap around.
std::uint32_t Stamp(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days = DaysFromCivil(year, month, day) - kUnixDayOf1900;
  return static_cast<std::uint32_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime Date(int year, int month, int day, int hour, int minute, int second) {
  // Before 1899-12-30 the day counts down but the time of day still counts up from midnight.
  const auto days = static_cast<double>(DaysFromCivil(year, month, day) + 25569);
  const double timeOfDay = (hour * 3600 + minute * 60 + second) / 86400.0;
  // 1899-12-31 06:00 is day 1 and gives 1.25; 1899-12-29 06:00 is day -1 and gives -1.25, not
  // -0.75.
  return days < 0 ? days - timeOfDay : days + timeOfDay;
}

Bytes Record36(std::uint32_t stamp, std::uint8_t tag) {
  Bytes record(kRecords36Length);
  Tag(record, 0, tag);
  PutU32(record, kStampOffset, stamp);
  PutF32(record, kProbeFloatOffset, 21.5f);  // a temperature, as a real station writes there
  return record;
}

Bytes Record56(DateTime time, std::uint8_t tag) {
  Bytes record(kRecords56Length);
  // Tagging starts at byte 8; the bytes before it stay zero unless a field is written there.
  Tag(record, 8, tag);
  PutF64(record, kDateTimeOffset, time);
  PutF32(record, kProbeFloatOffset, 1013.25f);  // air pressure, always above 300
  return record;
}

Bytes Trailer(std::uint8_t tag) {
  Bytes trailer(kTrailerLength);
  Tag(trailer, 0, tag);
  return trailer;
}

Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An empty `trailer` gives a file of records alone.
Bytes File36(const std::vector<Bytes>& records, const Bytes& trailer) {
  Bytes file = Concat(records);
  file.insert(file.end(), trailer.begin(), trailer.end());
  return file;
}

Bytes File56(const std::vector<Bytes>& records) { return Concat(records); }

TrailerFields ReadTrailer(const Bytes& file) {
  // Must come before the subtraction below, which is unsigned and would wrap for a shorter file.
  if (file.size() < kTrailerLength) throw std::runtime_error("no trailer");
  const std::span<const std::byte> trailer(file.data() + file.size() - kTrailerLength, kTrailerLength);
  return {LoadU32(trailer, kTrailerCountOffset), LoadU32(trailer, kTrailerFirstOffset),
          LoadU32(trailer, kTrailerLastOffset)};
}

// The char8_t view makes the library read the bytes as UTF-8; plain char would be taken in the
// system's own encoding, which on Windows may differ.
std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    root_ = std::filesystem::temp_directory_path() / ("orvandel-test-" + std::to_string(random()));
    // Returns false when the folder already exists, and then another random name is tried. Other
    // errors throw at once.
    if (std::filesystem::create_directory(root_)) return;  // a fresh one, not another test's
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor ends the program.
  std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_))
    names.push_back(Utf8(entry.path().filename()));
  // The directory iterator promises no order, so sorting lets tests compare the list directly.
  // Subfolders are named but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // Binary mode keeps line-end bytes unchanged on Windows, and an existing file loses its old
  // content.
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes bytes(text.size());
  if (!text.empty())
    std::memcpy(bytes.data(), text.data(), text.size());  // no null pointer for an empty file
  return bytes;
}

}  // namespace orvandel::testing

// generate_history: large, realistic history files (and capture files of the same record count)
// for the benchmarks. Fast enough to write a gigabyte in a few seconds.
//
//   generate_history KIND LAYOUT BYTES OUTPUT [OUTPUT2]
//
// KIND     36 (36-byte records and trailer), 56 (56-byte records) or pcap (a classic capture file
//          of 36-byte records: 16-byte header and a 20-byte IPv4 header, for merge tools)
// LAYOUT   minutes      one file, one record a minute over as many years as BYTES takes
//          one-year     one file, every record in 2020, spread evenly over the year
//          interleaved  two files: the first holds the even minutes, the second the odd ones
//          overlapping  two files of one record a minute; the second starts halfway through the
//                       first, so half of each file's minutes are in the other too
//          station      one file as a station's PC leaves it: a record every 5 minutes up to
//                       2026-01-01 00:00 UTC, with what happens to such a PC in the years it
//                       reaches: a week-long holiday gap (2024-07-08 to 2024-07-15), a night it
//                       did not boot (2023-11-04/05, 7 hours), a short outage every 41 days, a day
//                       logged every 10 minutes (2024-02-12) and an hour logged twice (the clock
//                       set back on 2025-03-30 at 03:00)
//          runs-N       one file, one record a minute, cut into N pieces written last piece first:
//                       N ascending runs, as archives pasted together out of order
// BYTES    the least size of each file, with an optional suffix K, M or G (powers of 1000)
//
// Minute series end at 2030-01-01 00:00 UTC and reach back as far as their size needs, so the
// 32-bit stamps of 36-byte records (seconds since 1900) never overflow. Times are UTC, so a year
// selects exactly the records generated for it under TZ=UTC.

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/Calendar.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "the generator writes little-endian files as they lie in memory");

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kUnixDayOf1900 = -25'567;          // 1900-01-01
constexpr std::int64_t kDateTimeDayOfUnixEpoch = 25'569;  // DateTime day 0 is 1899-12-30
constexpr std::int64_t kSeriesEndUnixSeconds = orvandel::DaysFromCivil(2030, 1, 1) * kSecondsPerDay;
constexpr int kOneYear = 2020;

enum class Kind { Records36, Records56, Capture };
enum class Layout { Minutes, OneYear, Interleaved, Overlapping, Station, Runs };

struct KindShape {
  std::size_t recordLength;
  std::size_t headerLength;   // before the first record
  std::size_t trailerLength;  // after the last record
};

KindShape ShapeOf(Kind kind) {
  switch (kind) {
    case Kind::Records36:
      return {36, 0, 28};
    case Kind::Records56:
      return {56, 0, 0};
    case Kind::Capture:
      return {36, 24, 0};
  }
  return {};
}

template <typename T>
void Put(std::byte* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Weather that wanders like weather: each reading takes a small random step within its bounds.
class Weather {
 public:
  float Step(float& value, float low, float high, float stride) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    const float unit = static_cast<float>(state_ >> 40) / static_cast<float>(1 << 24);  // [0, 1)
    value += (unit - 0.5f) * stride;
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
  }

  float indoor = 21.0f, outdoor = 8.0f, pressure = 1013.0f, humidity = 70.0f, wind = 3.0f, rain = -1.0f;
  float rainTotal = 0.0f;
  float direction = 180.0f;

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

// Seconds since 1970 of each record, in file order: evenly spaced, or listed one by one.
class Timeline {
 public:
  Timeline(std::int64_t firstSecond, std::int64_t count, std::int64_t stepNumerator,
           std::int64_t stepDenominator, std::int64_t pieces = 1)
      : first_(firstSecond),
        count_(count),
        numerator_(stepNumerator),
        denominator_(stepDenominator),
        pieces_(pieces < 1 ? 1 : (pieces > count ? count : pieces)) {}
  explicit Timeline(std::vector<std::int64_t> seconds)
      : count_(static_cast<std::int64_t>(seconds.size())), listed_(std::move(seconds)) {}

  std::int64_t count() const { return count_; }
  // Integer steps, so a year's span divided among its records never strays outside it.
  std::int64_t At(std::int64_t index) const {
    if (!listed_.empty()) return listed_[static_cast<std::size_t>(index)];
    return first_ + Place(index) * numerator_ / denominator_;
  }

 private:
  // Where the index-th record of the file stands in the series: the pieces come last one first,
  // and the last piece takes what does not divide evenly.
  std::int64_t Place(std::int64_t index) const {
    if (pieces_ == 1) return index;
    const std::int64_t length = count_ / pieces_;
    const std::int64_t lastLength = count_ - (pieces_ - 1) * length;
    if (index < lastLength) return (pieces_ - 1) * length + index;
    const std::int64_t rest = index - lastLength;
    return (pieces_ - 2 - rest / length) * length + rest % length;
  }

  std::int64_t first_ = 0, count_ = 0, numerator_ = 1, denominator_ = 1, pieces_ = 1;
  std::vector<std::int64_t> listed_;
};

// Writes one file through a large buffer: a few system calls per megabyte of records.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path)
      : file_(std::fopen(path.c_str(), "wb"), &std::fclose), path_(path) {
    if (!file_) throw std::runtime_error("cannot create " + path);
    buffer_.resize(std::size_t{4} << 20);
  }

  std::byte* Reserve(std::size_t length) {
    if (buffer_.size() - used_ < length) Flush();
    std::byte* at = buffer_.data() + used_;
    std::memset(at, 0, length);
    used_ += length;
    return at;
  }

  void Close() {
    Flush();
    if (std::fclose(file_.release()) != 0) throw std::runtime_error("cannot write " + path_);
  }

 private:
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, used_, file_.get()) != used_)
      throw std::runtime_error("cannot write " + path_);
    used_ = 0;
  }

  std::unique_ptr<std::FILE, decltype(&std::fclose)> file_;
  std::string path_;
  std::vector<std::byte> buffer_;
  std::size_t used_ = 0;
};

// Seconds since 1900-01-01 UTC, as the 36-byte records store them.
std::uint32_t Stamp36(std::int64_t unixSeconds) {
  const std::int64_t stamp = unixSeconds - kUnixDayOf1900 * kSecondsPerDay;
  if (stamp < 0)
    throw std::runtime_error("36-byte records cannot hold times before 1900: choose a smaller size");
  return static_cast<std::uint32_t>(stamp);
}

// Readings at the stations' own resolution (0.1), so that the exported text is what a real file gives.
float Tenths(float value) { return std::round(value * 10.0f) / 10.0f; }

// Rain falls now and then; the running total only ever grows by the gauge's 0.3 mm steps.
float NextRainTotal(Weather& w) {
  if (w.Step(w.rain, -3.0f, 1.0f, 0.05f) > 0.0f) w.rainTotal += 0.3f;
  return w.rainTotal;
}

std::uint32_t DirectionIndex(Weather& w) {
  return static_cast<std::uint32_t>(w.Step(w.direction, 0.0f, 359.0f, 4.0f) / 22.5f) & 15u;
}

void WriteRecord36(std::byte* at, std::int64_t, std::int64_t unixSeconds, Weather& w) {
  Put(at + 0, std::uint32_t{1});  // the flag, 1 in every file seen
  Put(at + 4, Stamp36(unixSeconds));
  Put(at + 8, Tenths(w.Step(w.pressure, 950.0f, 1050.0f, 0.05f)));
  Put(at + 12, Tenths(w.Step(w.wind, 0.0f, 30.0f, 0.4f)));  // below 300: never taken for the other kind
  Put(at + 16, DirectionIndex(w));
  Put(at + 20, NextRainTotal(w));
  Put(at + 24, Tenths(w.Step(w.indoor, 15.0f, 28.0f, 0.05f)));
  Put(at + 28, Tenths(w.Step(w.outdoor, -25.0f, 38.0f, 0.1f)));
  const auto humidity = static_cast<std::uint32_t>(w.Step(w.humidity, 10.0f, 99.0f, 0.3f));
  Put(at + 32, (humidity / 2u + 20u) | (humidity << 16));  // indoor, outdoor: a u16 each
}

void WriteRecord56(std::byte* at, std::int64_t unixSeconds, Weather& w) {
  const double dateTime = static_cast<double>(unixSeconds) / kSecondsPerDay + kDateTimeDayOfUnixEpoch;
  Put(at + 0, dateTime);
  const float pressure = Tenths(w.Step(w.pressure, 950.0f, 1050.0f, 0.05f));
  Put(at + 8, pressure);
  Put(at + 12, Tenths(pressure + 12.5f));  // relative: above 300, as in every file of this kind
  Put(at + 16, Tenths(w.Step(w.wind, 0.0f, 30.0f, 0.4f)));
  Put(at + 20, DirectionIndex(w));
  Put(at + 24, Tenths(w.wind * 1.4f));
  const float before = w.rainTotal;
  Put(at + 28, NextRainTotal(w));
  Put(at + 32, w.rainTotal - before);
  Put(at + 36, Tenths(w.Step(w.indoor, 15.0f, 28.0f, 0.05f)));
  Put(at + 40, Tenths(w.Step(w.outdoor, -25.0f, 38.0f, 0.1f)));
  const float humidity = std::floor(w.Step(w.humidity, 10.0f, 99.0f, 0.3f));
  Put(at + 44, std::floor(humidity / 2.0f) + 20.0f);
  Put(at + 48, humidity);
  Put(at + 52, std::uint32_t{0});
}

void WriteCaptureRecord(std::byte* at, std::int64_t index, std::int64_t unixSeconds) {
  if (unixSeconds < 0)
    throw std::runtime_error("capture files cannot hold times before 1970: choose a smaller size");
  Put(at + 0, static_cast<std::uint32_t>(unixSeconds));
  Put(at + 4, std::uint32_t{0});    // microseconds
  Put(at + 8, std::uint32_t{20});   // bytes captured
  Put(at + 12, std::uint32_t{20});  // bytes on the wire
  std::byte* ip = at + 16;          // an IPv4 header alone: a small packet
  Put(ip + 0, std::uint8_t{0x45});
  Put(ip + 2, std::uint16_t{0x1400});  // total length 20, big-endian
  Put(ip + 4, static_cast<std::uint16_t>(index));
  Put(ip + 8, std::uint8_t{64});
  Put(ip + 9, std::uint8_t{17});
  Put(ip + 12, std::uint32_t{0x010200C0});  // 192.0.2.1
  Put(ip + 16, std::uint32_t{0x020200C0});  // 192.0.2.2
}

void WriteCaptureHeader(std::byte* at) {
  Put(at + 0, std::uint32_t{0xA1B2C3D4});
  Put(at + 4, std::uint16_t{2});
  Put(at + 6, std::uint16_t{4});
  Put(at + 16, std::uint32_t{65535});  // snapshot length
  Put(at + 20, std::uint32_t{101});    // raw IP
}

void WriteTrailer36(std::byte* at, std::int64_t count, std::uint32_t first, std::uint32_t last) {
  for (int i = 0; i < 16; ++i) Put(at + i, static_cast<std::uint8_t>(0xA0 + i));
  Put(at + 16, static_cast<std::uint32_t>(count));
  Put(at + 20, first);
  Put(at + 24, last);
}

void WriteFile(const std::string& path, Kind kind, const Timeline& times) {
  const KindShape shape = ShapeOf(kind);
  FileWriter out(path);
  Weather weather;
  if (kind == Kind::Capture) WriteCaptureHeader(out.Reserve(shape.headerLength));
  for (std::int64_t i = 0; i < times.count(); ++i) {
    std::byte* at = out.Reserve(shape.recordLength);
    switch (kind) {
      case Kind::Records36:
        WriteRecord36(at, i, times.At(i), weather);
        break;
      case Kind::Records56:
        WriteRecord56(at, times.At(i), weather);
        break;
      case Kind::Capture:
        WriteCaptureRecord(at, i, times.At(i));
        break;
    }
  }
  if (kind == Kind::Records36) {
    WriteTrailer36(out.Reserve(shape.trailerLength), times.count(), Stamp36(times.At(0)),
                   Stamp36(times.At(times.count() - 1)));
  }
  out.Close();
}

// A station's records, about `count` of them, every 5 minutes up to 2026-01-01 00:00 UTC, with
// the gaps, the sparse day and the doubled hour the usage text names.
Timeline StationTimeline(std::int64_t count) {
  constexpr std::int64_t kStep = 300;
  const auto at = [](int year, int month, int day, int hour, int minute) {
    return orvandel::DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
  };
  const std::int64_t end = at(2026, 1, 1, 0, 0);
  const struct {
    std::int64_t from, until;  // no record in [from, until)
  } gaps[] = {{at(2024, 7, 8, 9, 35), at(2024, 7, 15, 14, 10)}, {at(2023, 11, 4, 23, 10), at(2023, 11, 5, 6, 10)}};
  const std::int64_t sparseDay = at(2024, 2, 12, 0, 0);
  const std::int64_t clockSetBack = at(2025, 3, 30, 3, 0);
  std::vector<std::int64_t> seconds;
  seconds.reserve(static_cast<std::size_t>(count + count / 100));
  for (std::int64_t t = end - count * kStep; t < end; t += kStep) {
    const bool inGap = std::any_of(std::begin(gaps), std::end(gaps), [&](const auto& gap) { return t >= gap.from && t < gap.until; });
    const std::int64_t day = t / kSecondsPerDay;
    const bool outage = day % 41 == 0 && t % kSecondsPerDay >= 10 * 3600 && t % kSecondsPerDay < 11 * 3600 + 20 * 60;
    const bool skippedOnSparseDay = t >= sparseDay && t < sparseDay + kSecondsPerDay && t % 600 != 0;
    if (inGap || outage || skippedOnSparseDay) continue;
    seconds.push_back(t);
    if (t == clockSetBack - kStep) {  // the clock goes back an hour: the hour is logged again
      for (std::int64_t again = clockSetBack - 3600; again < clockSetBack; again += kStep) seconds.push_back(again);
    }
  }
  return Timeline(std::move(seconds));
}

// The first second of a minute series of `minutes` minutes ending at the series' end.
std::int64_t SeriesStart(std::int64_t minutes) { return kSeriesEndUnixSeconds - minutes * 60; }

std::vector<Timeline> PlanFiles(Layout layout, std::int64_t count, std::int64_t pieces) {
  switch (layout) {
    case Layout::Minutes:
      return {Timeline(SeriesStart(count), count, 60, 1)};
    case Layout::Runs:
      return {Timeline(SeriesStart(count), count, 60, 1, pieces)};
    case Layout::OneYear: {
      const std::int64_t begin = orvandel::DaysFromCivil(kOneYear, 1, 1) * kSecondsPerDay;
      const std::int64_t end = orvandel::DaysFromCivil(kOneYear + 1, 1, 1) * kSecondsPerDay;
      return {Timeline(begin, count, end - begin, count)};
    }
    case Layout::Interleaved: {
      const std::int64_t start = SeriesStart(2 * count);
      return {Timeline(start, count, 120, 1), Timeline(start + 60, count, 120, 1)};
    }
    case Layout::Overlapping: {
      const std::int64_t start = SeriesStart(count + count / 2);
      return {Timeline(start, count, 60, 1), Timeline(start + count / 2 * 60, count, 60, 1)};
    }
    case Layout::Station:
      return {StationTimeline(count)};
  }
  return {};
}

std::int64_t ParseBytes(std::string_view text) {
  std::int64_t scale = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
      case 'k':
        scale = 1'000;
        break;
      case 'M':
      case 'm':
        scale = 1'000'000;
        break;
      case 'G':
      case 'g':
        scale = 1'000'000'000;
        break;
      default:
        break;
    }
  }
  if (scale != 1) text.remove_suffix(1);
  std::size_t used = 0;
  const std::int64_t value = std::stoll(std::string(text), &used);
  if (used != text.size() || value <= 0) throw std::invalid_argument("bad size");
  return value * scale;
}

Kind ParseKind(std::string_view text) {
  if (text == "36") return Kind::Records36;
  if (text == "56") return Kind::Records56;
  if (text == "pcap") return Kind::Capture;
  throw std::invalid_argument("bad kind");
}

Layout ParseLayout(std::string_view text) {
  if (text == "minutes") return Layout::Minutes;
  if (text == "one-year") return Layout::OneYear;
  if (text == "interleaved") return Layout::Interleaved;
  if (text == "overlapping") return Layout::Overlapping;
  if (text == "station") return Layout::Station;
  if (text.starts_with("runs-")) return Layout::Runs;
  throw std::invalid_argument("bad layout");
}

int Run(int argc, char** argv) {
  if (argc < 5) throw std::invalid_argument("too few arguments");
  const Kind kind = ParseKind(argv[1]);
  const Layout layout = ParseLayout(argv[2]);
  const std::int64_t bytes = ParseBytes(argv[3]);
  const KindShape shape = ShapeOf(kind);
  const auto fixed = static_cast<std::int64_t>(shape.headerLength + shape.trailerLength);
  const auto length = static_cast<std::int64_t>(shape.recordLength);
  // At least one record, and at least `bytes` in all.
  const std::int64_t count = bytes > fixed ? (bytes - fixed + length - 1) / length : 1;

  const std::int64_t pieces = layout == Layout::Runs ? std::stoll(std::string(argv[2] + 5)) : 1;
  const std::vector<Timeline> files = PlanFiles(layout, count, pieces);
  if (argc != 4 + static_cast<int>(files.size())) throw std::invalid_argument("wrong number of output files");
  for (std::size_t i = 0; i < files.size(); ++i) WriteFile(argv[4 + i], kind, files[i]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr,
                 "generate_history: %s\n"
                 "usage: generate_history 36|56|pcap minutes|one-year|interleaved|overlapping|station|runs-N BYTES OUTPUT "
                 "[OUTPUT2]\n",
                 error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "generate_history: %s\n", error.what());
    return 1;
  }
}

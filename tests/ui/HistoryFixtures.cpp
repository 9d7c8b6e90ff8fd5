#include "HistoryFixtures.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace orvandel::test {
namespace {

constexpr qsizetype kRecords36 = 36;
constexpr qsizetype kRecords56 = 56;
constexpr qsizetype kTrailer = 28;
constexpr float kRecords56Probe = 1000.0f;
const QDate kStampOrigin(1900, 1, 1);
const QDate kDateTimeOrigin(1899, 12, 30);

template <typename Value>
void StoreLittleEndian(QByteArray& bytes, qsizetype offset, Value value) {
  auto raw = std::bit_cast<std::array<char, sizeof(Value)>>(value);
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
  std::memcpy(bytes.data() + offset, raw.data(), raw.size());
}

}  // namespace

std::uint32_t StampAtNoon(QDate utcDate) {
  return static_cast<std::uint32_t>(kStampOrigin.daysTo(utcDate) * 86400 + 12 * 3600);
}

double DateTimeAtNoon(QDate date) { return static_cast<double>(kDateTimeOrigin.daysTo(date)) + 0.5; }

QByteArray Records36File(const std::vector<std::uint32_t>& stamps) {
  QByteArray bytes(static_cast<qsizetype>(stamps.size()) * kRecords36 + kTrailer, '\0');
  for (qsizetype i = 0; i < static_cast<qsizetype>(stamps.size()); ++i) {
    StoreLittleEndian(bytes, i * kRecords36 + 4, stamps[static_cast<std::size_t>(i)]);
  }
  return bytes;
}

QByteArray Records56File(const std::vector<double>& times) {
  QByteArray bytes(static_cast<qsizetype>(times.size()) * kRecords56, '\0');
  for (qsizetype i = 0; i < static_cast<qsizetype>(times.size()); ++i) {
    StoreLittleEndian(bytes, i * kRecords56, times[static_cast<std::size_t>(i)]);
    StoreLittleEndian(bytes, i * kRecords56 + 12, kRecords56Probe);
  }
  return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write fixture " + path.toStdString());
  }
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orvandel::test

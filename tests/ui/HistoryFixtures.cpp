/*
 * Turns Qt dates, paths and byte arrays into the types of the shared fixtures and their results
 * back into Qt types, so that window tests build the same record files as the other tests. The
 * stamp and date helpers give the times that the two file builders take.
 */
#include "HistoryFixtures.h"

#include <algorithm>

#include "support/HistoryFixtures.h"

namespace orvandel::test {
namespace {

QByteArray ToQt(const testing::Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::uint32_t StampAtNoon(QDate utcDate) {
  return testing::Stamp(utcDate.year(), utcDate.month(), utcDate.day(), 12);
}

double DateTimeAtNoon(QDate date) { return testing::Date(date.year(), date.month(), date.day(), 12); }

QByteArray Records36File(const std::vector<std::uint32_t>& stamps) {
  // One record per stamp, in the order given and with duplicates kept: {400, 100, 100, 700} gives
  // four records, unsorted.
  std::vector<testing::Bytes> records(stamps.size());
  std::transform(stamps.begin(), stamps.end(), records.begin(),
                 [](std::uint32_t s) { return testing::Record36(s); });
  return ToQt(testing::File36(records));
}

QByteArray Records56File(const std::vector<double>& times) {
  std::vector<testing::Bytes> records(times.size());
  std::transform(times.begin(), times.end(), records.begin(), [](double t) { return testing::Record56(t); });
  return ToQt(testing::File56(records));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
  testing::WriteFile(path.toStdString(), testing::Bytes(data, data + bytes.size()));
}

QByteArray ReadFile(const QString& path) {
  try {
    return ToQt(testing::ReadFile(path.toStdString()));
  } catch (const std::runtime_error&) {
    // Only a runtime_error is turned into an empty result; other exceptions reach the caller.
    return QByteArray();  // a missing file reads as empty, as the window tests expect
  }
}

}  // namespace orvandel::test

#pragma once
// The shared history-file fixtures in Qt types, for the window tests.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvandel::test {

// Seconds since 1900-01-01 00:00 UTC, as the 36-byte records store them.
std::uint32_t StampAtNoon(QDate utcDate);
// Days since 1899-12-30, as the 56-byte records store them.
double DateTimeAtNoon(QDate date);

// N records of 36 bytes (stamp at 4) and a 28-byte trailer.
QByteArray Records36File(const std::vector<std::uint32_t>& stamps);
// N records of 56 bytes (DateTime at 0, a probe float above 300 at 12).
QByteArray Records56File(const std::vector<double>& times);

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

}  // namespace orvandel::test

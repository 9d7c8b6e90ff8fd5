/*
 * Writes the cells of a period as a CSV row or a JSON object, calling each column's function once
 * per line. The CSV header and its rows must be given the same columns in the same order, as
 * position alone ties a field to its name.
 */
#include "core/summary/SummaryRows.h"

#include <cstdio>

namespace orvandel {
namespace {

// Plain text passes unchanged; otherwise the field is quoted and its inner quotes are doubled, so
// a"b becomes "a""b".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

}  // namespace

std::string SummaryCsvHeader(std::span<const SummaryColumn> columns) {
  std::string line;
  for (const SummaryColumn& column : columns) line += (line.empty() ? "" : ",") + CsvField(column.name);
  return line + "\r\n";
}

std::string SummaryCsvRow(std::span<const SummaryColumn> columns, const PeriodWeather& period) {
  std::string line;
  // The flag places the commas, not the length of the line: an empty first cell leaves the line
  // empty, and the comma after it would be lost.
  bool first = true;
  for (const SummaryColumn& column : columns) {
    if (!first) line += ',';
    first = false;
    line += CsvField(column.value(period).text);
  }
  return line + "\r\n";
}

std::string SummaryJsonLine(std::span<const SummaryColumn> columns, const PeriodWeather& period) {
  std::string line = "{";
  for (const SummaryColumn& column : columns) {
    const SummaryCell cell = column.value(period);
    if (line.size() > 1) line += ',';
    line += JsonString(column.name) + ':';
    switch (cell.kind) {
      case SummaryCell::Kind::Empty:
        line += "null";
        break;
      case SummaryCell::Kind::Number:
        line += cell.text;
        break;
      case SummaryCell::Kind::Text:
        line += JsonString(cell.text);
        break;
    }
  }
  return line + "}\n";
}

}  // namespace orvandel

// The readings of arbitrary bytes: decoded, checked and exported in every format (flag 16 JSON
// Lines rather than CSV, 32 US units, 64 a relative pressure offset, 128 a span of one year). The
// oracle parses the export back: a header and a row per record written, each row with a cell per
// column, every value cell empty or a number; without a span every dated record is a row.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "core/Errors.h"
#include "core/export/ReadingsExport.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/time/UnixTime.h"
#include "FuzzInput.h"
#include "Workspace.h"

namespace {

using namespace orvandel;
using namespace orvandel::fuzz;

// Cuts the text at its newlines and drops a carriage return before one: "a\r\nb\n" gives "a" and
// "b", an empty text no lines. The lines are views, so the text must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    FUZZ_CHECK(end != std::string_view::npos, "every row ends with a newline");
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The number must fill the cell: "12.5" passes, while "12.5x" stops at the x and fails. An empty
// cell fails too, which is why the caller asks about emptiness first.
bool IsNumber(std::string_view cell) {
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return error == std::errc() && end == cell.data() + cell.size();
}

// Splits at each comma and knows no quoting, so a comma inside a cell would show up as a cell too
// many.
void CheckCsvRow(std::string_view line, const std::vector<ExportColumn>& columns) {
  std::vector<std::string_view> cells;
  // The loop ends after the cell that has no comma behind it, so "1,,3" gives three cells with an
  // empty one in the middle, and "1," gives two.
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Must come before the loop, which uses the cell's index for the columns as well.
  FUZZ_CHECK(cells.size() == columns.size(), "a cell per column");
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ColumnKind kind = columns[i].kind;
    if (kind == ColumnKind::Value || kind == ColumnKind::DewPoint || kind == ColumnKind::Epoch)
      FUZZ_CHECK(cells[i].empty() || IsNumber(cells[i]), "a value cell is empty or a number");
  }
}

// Parsing with exceptions off turns malformed text into a discarded value, which is no object and
// fails the first check. A name written twice is kept once by the parser, so it shows as a member
// too few.
void CheckJsonRow(std::string_view line, const std::vector<ExportColumn>& columns) {
  const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
  FUZZ_CHECK(row.is_object(), "each line one JSON object");
  FUZZ_CHECK(row.size() == columns.size(), "a member per column");
  for (const auto& [name, value] : row.items())
    FUZZ_CHECK(value.is_null() || value.is_number() || value.is_string(), "a member is a value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInput input = ParseInput(std::as_bytes(std::span(data, size)), false);
  const unsigned flags = size > 0 ? data[0] : 0;
  Workspace& workspace = TheWorkspace();
  workspace.Write("source.dat", input.source1);
  LocalEpoch = LocalEpochForBias(input.biasMinutes);
  ExportSettings settings;
  settings.format = flags & 16 ? ExportFormat::JsonLines : ExportFormat::Csv;
  settings.units = flags & 32 ? UnitSystem::Us : UnitSystem::Metric;
  // A tenth of the bias serves as the offset: -60 minutes gives -6.0. Without the flag the setting
  // keeps its default.
  if (flags & 64) settings.pressureOffset = static_cast<float>(input.biasMinutes) / 10.0f;
  const bool span = flags & 128;
  if (span) {
    // The year's bounds come as day numbers and the settings want milliseconds, hence the scaling
    // of both ends.
    const DayRange days = DaysOfYear(input.year);
    settings.from = days.first * kMillisecondsPerDay;
    settings.until = days.end * kMillisecondsPerDay;
  }
  OperationOptions options;
  options.fileSystem = workspace.fileSystem();
  ExportOutcome outcome;
  ResultText result;
  // Only a HistoryError is expected here; another exception leaves the target and ends the fuzzer.
  // The result text, not the exception, picks the branch below: empty means the output must be
  // there, anything else that it must not.
  try {
    ExportReadings(workspace.Path("source.dat"), workspace.Path("out.txt"), settings, outcome, result, options);
  } catch (const HistoryError&) {
    // A time no date can hold: refused part-way, nothing written.
  }
  const Snapshot after = workspace.Take();
  if (result.empty()) {
    const auto found = after.find("out.txt");
    FUZZ_CHECK(found != after.end(), "the export is in place");
    const std::string_view text(reinterpret_cast<const char*>(found->second->data()), found->second->size());
    const std::vector<std::string_view> lines = Lines(text);
    const bool csv = settings.format == ExportFormat::Csv;
    // Three rows make four lines in CSV, with its header, and three in JSON Lines.
    FUZZ_CHECK(static_cast<std::int64_t>(lines.size()) == outcome.rows + (csv ? 1 : 0), "a line per row");
    FUZZ_CHECK(outcome.bytes == static_cast<std::int64_t>(text.size()), "the bytes counted");
    // Starts past the CSV header, whose cells are names and would fail as numbers.
    for (std::size_t i = csv ? 1 : 0; i < lines.size(); ++i) {
      if (csv) {
        CheckCsvRow(lines[i], outcome.columns);
      } else {
        CheckJsonRow(lines[i], outcome.columns);
      }
    }
    // Ten records read, two of them without a date, must give eight rows. With a span, dated
    // records outside it are left out as well, so the sum need not hold.
    if (!span) FUZZ_CHECK(outcome.rows + outcome.withoutDate == outcome.recordsRead, "every dated record a row");
  } else {
    FUZZ_CHECK(!after.contains("out.txt"), "a refusal writes nothing");
  }
  workspace.Clear();
  return 0;
}

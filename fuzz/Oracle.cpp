#include "Oracle.h"

#include <algorithm>
#include <string_view>

#include "Check.h"
#include "core/Errors.h"

namespace orvandel::fuzz {
namespace {

using testing::ReferenceKind;

std::string_view View(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Compared as text, which is a memcmp instead of a loop over std::bytes.
bool SameBytes(const Bytes& a, const Bytes& b) { return View(a) == View(b); }

std::uint32_t U32At(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  return value;
}

std::uint32_t StampOf(std::string_view record) { return U32At(record, 4); }

// The records of a file of the given kind, or none if it is of another kind.
std::vector<std::string_view> Records(const Bytes& file, HistoryFormat format) {
  std::vector<std::string_view> records;
  if (ReferenceKind(file) != format) return records;
  const std::size_t length = format == HistoryFormat::Records36 ? 36 : 56;
  const std::size_t end = file.size() - (format == HistoryFormat::Records36 ? 28 : 0);
  records.reserve(end / length);
  for (std::size_t at = 0; at < end; at += length)
    records.push_back(View(std::span(file).subspan(at, length)));
  return records;
}

struct Stamps {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

Stamps Fold(const std::vector<std::string_view>& records) {
  Stamps stamps;
  for (const std::string_view record : records) {
    const std::uint32_t stamp = StampOf(record);
    if (stamps.first == 0 || stamp < stamps.first) stamps.first = stamp;
    stamps.last = std::max(stamps.last, stamp);
  }
  return stamps;
}

}  // namespace

Outcome OutcomeOf(Expected::Outcome outcome) {
  switch (outcome) {
    case Expected::Outcome::Refused:
      return Outcome::Refused;
    case Expected::Outcome::TimeError:
      return Outcome::TimeError;
    case Expected::Outcome::Written:
      break;
  }
  return Outcome::Written;
}

Actual RunOperation(const std::function<void(ResultText&)>& operation) {
  ResultText result;
  try {
    operation(result);
  } catch (const TimeError&) {
    return {Outcome::TimeError, result};
  } catch (const OutputExists&) {
    return {Outcome::OutputExists, result};
  } catch (const Cancelled&) {
    return {Outcome::Cancelled, result};
  } catch (const std::exception& error) {
    FUZZ_CHECK(false, error.what());
  }
  return {result.empty() ? Outcome::Written : Outcome::Refused, result};
}

OperationOptions OptionsFor(const FuzzInput& input, Workspace& workspace, StopAtPoll& stop) {
  OperationOptions options;
  options.fileSystem = workspace.fileSystem();
  options.replaceExisting = input.replaceExisting;
  options.cancelled = std::ref(stop);
  return options;
}

void CheckOutcome(const Expected& expected, const FuzzInput& input, bool stopped, const Actual& actual,
                  const Snapshot& before, const Snapshot& after, const std::string& outputName) {
  // A refusal comes before the first poll; a stop ends the run wherever it comes.
  Outcome outcome = OutcomeOf(expected.outcome);
  if (stopped) {
    FUZZ_CHECK(outcome != Outcome::Refused, "the cancellation check was asked before a refusal");
    outcome = Outcome::Cancelled;
  } else if ((outcome == Outcome::Written || outcome == Outcome::TimeError) && !input.replaceExisting &&
             before.contains(outputName)) {
    // An output that exists is refused once the sources are known good, before a record is read.
    outcome = Outcome::OutputExists;
  }
  const std::string outcomes = "ended as " + std::to_string(static_cast<int>(actual.outcome)) + ", not " +
                               std::to_string(static_cast<int>(outcome)) + " (" + std::string(expected.refusal) + "): " + actual.result;
  FUZZ_CHECK(actual.outcome == outcome, outcomes.c_str());
  if (outcome == Outcome::Refused) FUZZ_CHECK(actual.result == expected.refusal, actual.result.c_str());
  const bool written = outcome == Outcome::Written;
  FUZZ_CHECK(after.size() == before.size() + (written && !before.contains(outputName)), "files came or went");
  for (const auto& [name, bytes] : after) {
    if (written && name == outputName) {
      FUZZ_CHECK(SameBytes(*bytes, expected.output), "the output's bytes");
    } else {
      const auto old = before.find(name);
      FUZZ_CHECK(old != before.end(), name.c_str());
      // A file the run left alone may still be the very bytes it was before.
      FUZZ_CHECK(bytes == old->second || SameBytes(*bytes, *old->second), name.c_str());
    }
  }
}

void CheckOutputShape(const Bytes& output, const Bytes& source1, const Bytes* source2) {
  const HistoryFormat format = ReferenceKind(source1);
  const bool is36 = format == HistoryFormat::Records36;
  const std::size_t length = is36 ? 36 : 56;
  const std::size_t trailerLength = is36 ? 28 : 0;
  FUZZ_CHECK(output.size() >= trailerLength, "output shorter than a trailer");
  FUZZ_CHECK((output.size() - trailerLength) % length == 0, "output size is not L x count (+ 28)");

  const std::vector<std::string_view> records1 = Records(source1, format);
  std::vector<std::string_view> sourceRecords = records1;
  if (source2) {
    const std::vector<std::string_view> records2 = Records(*source2, format);
    sourceRecords.insert(sourceRecords.end(), records2.begin(), records2.end());
  }
  std::vector<std::string_view> known = sourceRecords;
  std::ranges::sort(known);
  std::vector<std::string_view> written;
  written.reserve(output.size() / length);
  for (std::size_t at = 0; at + trailerLength < output.size(); at += length) {
    written.push_back(View(std::span(output).subspan(at, length)));
    FUZZ_CHECK(std::ranges::binary_search(known, written.back()),
               "an output record that is no source record");
  }
  if (!is36) return;

  const std::string_view trailer = View(std::span(output).last(28));
  const std::string_view sourceTrailer = View(std::span(source1).last(28));
  FUZZ_CHECK(trailer.substr(0, 16) == sourceTrailer.substr(0, 16), "trailer head differs from source 1's");
  FUZZ_CHECK(U32At(trailer, 16) == written.size(), "trailer count");
  if (!source2) {
    // An extraction folds the records it writes, in the order it writes them.
    const Stamps stamps = Fold(written);
    FUZZ_CHECK(U32At(trailer, 20) == stamps.first, "trailer first stamp");
    FUZZ_CHECK(U32At(trailer, 24) == stamps.last, "trailer last stamp");
    return;
  }
  // A concatenation folds every record in the order the merge reads them. A stamp of 0 restarts
  // the search for the first one (0 means "none yet"), so only without such a stamp is first the
  // smallest of all; last is always the largest.
  const Stamps stamps = Fold(sourceRecords);
  FUZZ_CHECK(U32At(trailer, 24) == stamps.last, "trailer last stamp");
  const bool anyZero = std::ranges::any_of(sourceRecords, [](std::string_view r) { return StampOf(r) == 0; });
  if (!anyZero) FUZZ_CHECK(U32At(trailer, 20) == stamps.first, "trailer first stamp");
}

}  // namespace orvandel::fuzz

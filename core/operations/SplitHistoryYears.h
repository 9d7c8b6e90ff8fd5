#pragma once
// Every calendar year of a history file copied into a file of its own, in one pass over the
// source. Each file holds exactly what the year extraction gives for that year.
//
// All or nothing: the year files are saved as one output set (core/operations/OutputSet.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

struct YearFile {
  std::int64_t year = 0;
  std::string path;
  OperationCounts counts;
};

struct SplitOptions {
  OperationOptions operation;
  // The path of a year's file.
  std::function<std::string(std::int64_t year)> pathOfYear;
  // Filled in, in year order, by a run that succeeds (a dry run included).
  std::vector<YearFile>* written = nullptr;
};

// More distinct years than this, and the source is refused part-way (no file is written): each
// year keeps a file open until the end.
inline constexpr std::size_t kMostYearFiles = 400;

// Refusals (the year extraction's texts) come back as the result; failures part-way throw
// (IoError, TimeError, Cancelled, and OutputExists for a year file that exists without leave to
// replace it, found as soon as the year turns up).
void SplitHistoryYears(std::string_view source, ResultText& result, const SplitOptions& options);

}  // namespace orvandel

#pragma once
// A damaged history file made sound in a new file: its records in minute order (stable, so that
// records of one minute keep their file order), the first record of each minute kept, records
// whose time is no date dropped, and for the 36-byte kind the trailer rebuilt. On request, spans
// of records move in time first, and records outside a span of time, or that a caller's filter
// rejects, are dropped. Records are copied as they are; a shift changes only the time field.
//
// A mostly sorted file takes two streaming passes: one finds its ascending runs, the other merges
// them from their places in the source. A file with very many runs is sorted in chunks through
// scratch files beside the output, which never outlive the run.
//
// Refusals found before any record is processed come back as a result text; a failure part-way
// (IoError, Cancelled, OutputExists) is thrown. Either way an existing output is left exactly as
// it was, and the source is only read.

#include <string_view>

#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"
#include "core/repair/RepairOptions.h"
#include "core/repair/RepairReport.h"

namespace orvandel {

void RepairHistoryFile(std::string_view source, std::string_view output, const RepairOptions& repair,
                       ResultText& result, const OperationOptions& options = {});

}  // namespace orvandel

#pragma once
// Why a run refused or failed, as a code a script can test ("not_a_history_file", "kinds_differ",
// "output_exists", ...) beside the English text people read. The core names the kind where it
// refuses or fails; every code is spelled here and only here, so that a script never has to parse
// prose and the codes cannot drift apart between verbs.

#include <exception>
#include <string>

#include "core/report/HistoryReport.h"
#include "core/files/Refusal.h"

namespace orvandel::cli {

// The code of a refusal before any work: "unknown" for one of no kind.
std::string ReasonCode(RefusalKind kind);

// The code of a file info could not open, or found to be no history file.
std::string ReasonCode(NotHistory why);

// The code of a failure part-way, or of a refusal met while the new file was put in place.
std::string ReasonCode(const std::exception& error);

}  // namespace orvandel::cli

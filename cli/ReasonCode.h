#pragma once
// Why a run refused or failed, as a code a script can test ("not_a_history_file", "kinds_differ",
// "output_exists", ...) beside the English text people read. Every code is given here and only
// here, so that a script never has to parse prose and the codes cannot drift apart between verbs.

#include <exception>
#include <span>
#include <string>

#include "HistoryReport.h"
#include "Messages.h"

namespace orvandel::cli {

// The code of a refusal reported as a result text. `sources` are the run's sources in the order
// given: a refusal to open one is told apart by looking at it again (missing or unreadable, or
// opened but no history file).
std::string ReasonCode(const ResultText& result, std::span<const std::string> sources);

// The code of a file info could open or recognise as no history file.
std::string ReasonCode(NotHistory why);

// The code of a failure part-way, or of a refusal met while the new file was put in place.
std::string ReasonCode(const std::exception& error);

}  // namespace orvandel::cli

#pragma once
// A report written out whole, for tests that compare two reports of one file: every field, one a
// line, so that a difference names the field; and the report as info prints it.

#include <string>

#include "core/report/HistoryReport.h"

namespace orvandel {

std::string ReportFields(const HistoryReport& report);
std::string PrintedReport(const HistoryReport& report);

}  // namespace orvandel

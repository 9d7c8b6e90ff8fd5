#pragma once
// export --format cumulus: the month files of a source in a folder, and what the run tells about
// them (each file's month and records), or its refusal.

#include <ostream>
#include <string>

#include "Command.h"
#include "core/export/CumulusExport.h"

namespace orvandel::cli {

struct CumulusRequest {
  std::string source;
  std::string folder;
  WriteFlags flags;
};

int RunCumulusExport(const CumulusRequest& request, const CumulusSettings& settings, std::ostream& out,
                     std::ostream& err);

}  // namespace orvandel::cli

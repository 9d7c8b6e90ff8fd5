#pragma once
// A record time that is no date, named by the file and the record it was read from, in one place
// for every operation. Where times are compared only the value is known (TimeError(value)); the
// readers still hold the pieces they handed out last, and the damaged record is among them.

#include <span>

#include "core/Errors.h"
#include "core/files/RecordStream.h"

namespace orvandel {

// The error again, with the file and record (from 1) of the first record without a usable time
// in the readers' last pieces, readers taken in source order. Every operation times records in
// the order it reads them and an earlier source before a later one, and a record it has timed
// was usable, so that record is the one that failed. The error as it was if none is found.
TimeError NameDamagedRecord(const TimeError& error, std::span<SourceReader* const> readers,
                            std::size_t recordLength);

// Runs a pass over records, naming the damaged record of any TimeError it throws.
template <typename Pass>
decltype(auto) NamingDamagedRecords(std::span<SourceReader* const> readers, std::size_t recordLength,
                                    Pass&& pass) {
  try {
    return pass();
  } catch (const TimeError& error) {
    throw NameDamagedRecord(error, readers, recordLength);
  }
}

}  // namespace orvandel

#pragma once
// Repair written the slow, obvious way, as the fuzz target's oracle: every record with a usable
// date, in a plain stable sort by minute key text, the first of each minute kept, and for the
// 36-byte kind the source's trailer with the count and the stamps of the records kept.

#include <span>

#include "support/Reference.h"

namespace orvandel::testing {

// outputIsSource: the output path names the source, which a repair refuses.
Expected ReferenceRepair(std::span<const std::byte> source, bool outputIsSource);

}  // namespace orvandel::testing

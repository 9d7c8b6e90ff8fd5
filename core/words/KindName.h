#pragma once
// The two kinds of history file as people read them.

#include <string>

#include "core/format/HistoryFormat.h"
#include "core/words/Wording.h"

namespace orvandel {

// "36-byte records", "56-byte records", or "no history file".
std::string KindName(HistoryFormat format, const Wording& wording = EnglishWording());

// With the layout and the kind's name: "Records36 (36-byte records, then a 28-byte trailer)".
std::string KindDescription(HistoryFormat format, const Wording& wording = EnglishWording());

}  // namespace orvandel

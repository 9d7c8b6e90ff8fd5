#pragma once
// Why a file is no history file, in the words of every refusal and every report: the same
// sentence whether an operation refuses the file or info and the details view tell about it.

#include <cstdint>
#include <string>

#include "core/words/Wording.h"

namespace orvandel {

// "40 bytes, fewer than the 64 of the smallest history file"
std::string TooSmallText(std::int64_t size, const Wording& wording = EnglishWording());

// "65 bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value above
// 300 at byte 12"
std::string UnrecognisedText(std::int64_t size, const Wording& wording = EnglishWording());

}  // namespace orvandel

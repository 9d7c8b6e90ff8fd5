#pragma once
// "Did you mean ...?": the known word nearest to a mistyped one, as git and other well-kept tools
// answer a typo.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvandel::cli {

// Edits (insertions, deletions, substitutions and swaps of neighbours) that turn one word into
// the other: "extarct" is one from "extract".
std::size_t EditDistance(std::string_view from, std::string_view to);

// The candidate nearest to `word`, when it is near enough to be what was meant: at most two
// edits, and fewer than half the word's letters.
std::optional<std::string> NearestWord(std::string_view word, std::span<const std::string> candidates);

}  // namespace orvandel::cli

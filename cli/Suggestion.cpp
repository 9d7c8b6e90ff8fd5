/*
 * Finds the known word closest to a mistyped one by measuring the edit distance to each candidate
 * and keeping the smallest under a limit.
 */
#include "Suggestion.h"

#include <algorithm>
#include <vector>

namespace orvandel::cli {

// The optimal-string-alignment distance: Levenshtein's, with a swap of neighbours as one edit.
std::size_t EditDistance(std::string_view from, std::string_view to) {
  const std::size_t rows = from.size() + 1;
  const std::size_t columns = to.size() + 1;
  std::vector<std::size_t> cost(rows * columns);
  // The cost at (i, j) is that of turning the first i letters of from into the first j of to.
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return cost[i * columns + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j < columns; ++j) at(0, j) = j;
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < columns; ++j) {
      const std::size_t substitution = from[i - 1] == to[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + substitution});
      // For "ab" and "ba" this gives 1 at (2, 2), where substitutions alone cost 2.
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  }
  return at(rows - 1, columns - 1);
}

std::optional<std::string> NearestWord(std::string_view word, std::span<const std::string> candidates) {
  std::optional<std::string> nearest;
  // One above the largest distance accepted, as the test below is strictly less: 7 letters give 3,
  // so two edits pass; 4 give 2, so one does; 2 give 1, so only an exact match. Ties keep the
  // earlier candidate.
  std::size_t best = std::min<std::size_t>(3, (word.size() + 1) / 2);
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(word, candidate);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace orvandel::cli

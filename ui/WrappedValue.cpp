#include "WrappedValue.h"

namespace orvandel::ui {
namespace {

// The value in parts that may not be split, each with the separator that follows it.
std::vector<std::string_view> Parts(std::string_view value, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start < value.size()) {
    const std::size_t found = value.find(separator, start);
    const std::size_t end = found == std::string_view::npos ? value.size() : found + separator.size();
    parts.push_back(value.substr(start, end - start));
    start = end;
  }
  return parts;
}

// How a line is measured: without the space it ends with, which the break takes.
int LineWidth(std::string_view line, const std::function<int(std::string_view)>& width) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return width(line);
}

// The parts between separators, as many to a line as fit; a part too wide alone (a time and its
// UTC on a narrow screen) is broken between its words.
std::vector<std::string> Wrapped(std::string_view value, int room, const std::function<int(std::string_view)>& width,
                                 std::string_view separator) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string_view part : Parts(value, separator)) {
    std::string longer = line + std::string(part);
    if (!line.empty() && LineWidth(longer, width) > room) {
      lines.push_back(std::move(line));
      longer = std::string(part);
    }
    if (separator != " " && LineWidth(longer, width) > room) {
      std::vector<std::string> words = Wrapped(longer, room, width, " ");
      longer = std::move(words.back());
      words.pop_back();
      for (std::string& word : words) lines.push_back(std::move(word));
    }
    line = std::move(longer);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::vector<std::string> WrappedValue(std::string_view value, int room,
                                      const std::function<int(std::string_view)>& width) {
  if (LineWidth(value, width) <= room) return {std::string(value)};
  const bool list = value.find(", ") != std::string_view::npos;
  return Wrapped(value, room, width, list ? ", " : " ");
}

}  // namespace orvandel::ui

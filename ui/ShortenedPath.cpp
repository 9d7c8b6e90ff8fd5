#include "ShortenedPath.h"

#include <vector>

namespace orvandel::ui {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The folders with `kept` of their characters, half from each end, and "…" between.
std::string Cut(std::string_view folders, const std::vector<std::size_t>& starts, std::size_t kept) {
  const std::size_t front = (kept + 1) / 2, back = kept / 2;
  const std::size_t frontEnd = front < starts.size() ? starts[front] : folders.size();
  const std::size_t backStart = back == 0 ? folders.size() : starts[starts.size() - back];
  return std::string(folders.substr(0, frontEnd)) + std::string(kEllipsis) + std::string(folders.substr(backStart));
}

}  // namespace

std::string ShortenedPath(std::string_view path, int room, const std::function<int(std::string_view)>& width) {
  if (width(path) <= room) return std::string(path);
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos) return std::string(path);
  const std::string_view folders = path.substr(0, separator);  // the name keeps its separator
  const std::string_view name = path.substr(separator);
  std::vector<std::size_t> starts;  // where each character of the folders begins
  for (std::size_t at = 0; at < folders.size(); ++at)
    if (!IsContinuationByte(folders[at])) starts.push_back(at);
  // The most characters kept that fit; none when not even the name fits beside "…".
  std::size_t low = 0, high = starts.size();  // `low` kept fits (or is none); `high` does not
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (width(Cut(folders, starts, middle) + std::string(name)) <= room ? low : high) = middle;
  }
  return Cut(folders, starts, low) + std::string(name);
}

}  // namespace orvandel::ui

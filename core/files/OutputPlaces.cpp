/*
 * Decides whether two paths mean one file, asking the file system first and comparing landing
 * places second; the searches through a run's sources and outputs rest on that test.
 */
#include "core/files/OutputPlaces.h"

#include <filesystem>
#include <string_view>

namespace orvandel {
namespace {

// The landing place, absolute and with "." and ".." folded, so that two spellings compare equal.
std::filesystem::path Normal(const std::string& path) {
  // The bytes are read as UTF-8, whatever the platform's narrow encoding.
  const std::filesystem::path name(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return (error ? name : absolute).lexically_normal();
}

}  // namespace

bool OneFile(FileSystem& files, const std::string& first, const std::string& second) {
  if (files.SameFile(first, second)) return true;
  // Names with no file yet have no identity to match, so where they would land is compared.
  return Normal(files.LandingPlace(first)) == Normal(files.LandingPlace(second));
}

const std::string* FileAmong(FileSystem& files, const std::string& path, std::span<const std::string> others) {
  for (const std::string& other : others) {
    // Points into the caller's span, so it must not outlive those strings.
    if (OneFile(files, path, other)) return &other;
  }
  return nullptr;
}

RunFileClash ClashWithRunFiles(FileSystem& files, const std::string& path, std::span<const std::string> sources,
                               std::span<const std::string> outputs) {
  // Sources go first: a path matching both lists is reported as SourceIsOutput.
  if (const std::string* source = FileAmong(files, path, sources)) return {source, RefusalKind::SourceIsOutput};
  if (const std::string* output = FileAmong(files, path, outputs)) return {output, RefusalKind::TwoNamesOneFile};
  return {};
}

}  // namespace orvandel

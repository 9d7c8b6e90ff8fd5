#pragma once
// One verb of the command line, in a class of its own.

#include <ostream>
#include <span>
#include <string_view>

namespace orvandel::cli {

class Command {
 public:
  virtual ~Command() = default;
  virtual std::string_view Name() const = 0;
  virtual std::string_view Synopsis() const = 0;
  // Runs the verb on the words after it and returns the exit status. Throws UsageError.
  virtual int Run(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) const = 0;
};

class ExtractCommand final : public Command {
 public:
  std::string_view Name() const override { return "extract"; }
  std::string_view Synopsis() const override {
    return "extract [-f|--force] [-q|--quiet] -y|--year YEAR -o|--output OUTPUT SOURCE";
  }
  int Run(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) const override;
};

class ConcatCommand final : public Command {
 public:
  std::string_view Name() const override { return "concat"; }
  std::string_view Synopsis() const override {
    return "concat [-f|--force] [-q|--quiet] -o|--output OUTPUT SOURCE1 SOURCE2";
  }
  int Run(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) const override;
};

}  // namespace orvandel::cli

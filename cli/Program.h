#pragma once
// The program's parser as the binary and its tests see it: its own options, the verbs with
// theirs, and "help VERB".

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Command.h"

namespace orvandel::cli {

class Program {
 public:
  // `helpWidth`: the widest line of the help.
  Program(const std::string& version, std::size_t helpWidth);
  CLI::App& Parser() { return app_; }
  // Runs `verb`, one of the parser's, and returns the exit status.
  int Run(const CLI::App& verb, std::ostream& out, std::ostream& err);

 private:
  CLI::App app_;
  std::vector<std::unique_ptr<Command>> commands_;
  std::vector<CLI::App*> verbs_;
};

}  // namespace orvandel::cli

#include <unistd.h>

#include "Console.h"

namespace orvandel::cli {

void SetUpConsoleOutput() {}

bool ErrorOutputIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace orvandel::cli

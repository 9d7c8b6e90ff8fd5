/*
 * Runs a program as a child process and returns its exit status with all it wrote to standard
 * output and standard error. RunProgram joins the quoted arguments into one command line, builds
 * an environment block with the wanted TZ, and points the child's standard handles at NUL and two
 * files in a temporary directory. It reads those files back only after the child has ended, so the
 * directory has to last until then.
 */
#include <windows.h>

#include <stdexcept>

#include "HistoryFixtures.h"
#include "Programs.h"

namespace orvandel::testing {
namespace {

// One argument quoted so that the program's start-up code reads it back unchanged: backslashes
// are literal except before a quote, where they and the quote are escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, so one backslash and a quote come out as three
    // backslashes and a quote. Before other characters the count stays as it was.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled; otherwise the last one
  // would escape it.
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// This program's environment with TZ replaced, as a block for CreateProcessW.
std::wstring EnvironmentWithTZ(const std::string& tz) {
  std::wstring block;
  wchar_t* const strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    // Windows ignores case in variable names, so an entry spelled tz= is dropped too.
    if (_wcsnicmp(entry, L"TZ=", 3) != 0) block += std::wstring(entry) + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  // The first null ends the TZ entry, the second ends the whole block.
  return block + L"TZ=" + FsPath(tz).wstring() + L'\0' + L'\0';
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& tz,
                      std::optional<std::chrono::nanoseconds> interruptAfter) {
  if (interruptAfter) throw std::logic_error("no signals to send on Windows");
  TempDir io;
  std::wstring commandLine;
  for (const std::string& argument : arguments) {
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(FsPath(argument).wstring());
  }
  std::wstring environment = EnvironmentWithTZ(tz);
  const HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = Inheritable(FsPath(io.Path("out")).wstring(), GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = Inheritable(FsPath(io.Path("err")).wstring(), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer. Handle inheritance
  // must be on for the standard handles to reach the child.
  const BOOL started =
      CreateProcessW(FsPath(arguments[0]).wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (!started)
    throw std::runtime_error("cannot start " + arguments[0] + " (error " + std::to_string(GetLastError()) +
                             ")");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const auto text = [](const Bytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  return {static_cast<int>(status), text(ReadFile(io.Path("out"))), text(ReadFile(io.Path("err")))};
}

}  // namespace orvandel::testing

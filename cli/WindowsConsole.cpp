#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "Console.h"
#include "core/WindowsText.h"

namespace orvandel::cli {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest prefix that ends on a whole UTF-8 character.
std::size_t CompleteUtf8Length(const std::string& text) {
  std::size_t end = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end = text.size() - back;
    break;
  }
  return end;
}

// Collects UTF-8 text and writes it to a console as UTF-16 on every flush; a character split
// across two writes waits for its last byte.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_ += static_cast<char>(c);
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }

  int sync() override {
    const std::size_t complete = CompleteUtf8Length(pending_);
    if (complete == 0) return 0;
    const std::wstring wide = WideFromUtf8Lenient(std::string_view(pending_).substr(0, complete));
    pending_.erase(0, complete);
    DWORD written = 0;
    return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ? 0 : -1;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

void UseConsoleFor(std::ostream& stream, DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (!IsConsole(handle)) {
    // A pipe or a file gets the UTF-8 bytes unchanged, and lines end in "\n" as on Linux.
    _setmode(_fileno(which == STD_OUTPUT_HANDLE ? stdout : stderr), _O_BINARY);
    return;
  }
  stream.flush();
  // Never freed: the standard streams flush once more after every static object is gone.
  stream.rdbuf(new ConsoleBuffer(handle));
  stream.setf(std::ios::unitbuf);
}

}  // namespace

void SetUpConsoleOutput() {
  UseConsoleFor(std::cout, STD_OUTPUT_HANDLE);
  UseConsoleFor(std::cerr, STD_ERROR_HANDLE);
}

bool IsTerminal(int fd) { return IsConsole(reinterpret_cast<HANDLE>(_get_osfhandle(fd))); }

std::size_t TerminalColumns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &info)) return 0;
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

void WriteToTerminal(int fd, std::string_view bytes) {
  DWORD written = 0;
  WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

}  // namespace orvandel::cli

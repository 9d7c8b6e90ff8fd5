#pragma once
// The steps speak UTF-8; Windows speaks UTF-16.

#include <string>
#include <string_view>

namespace orvandel::ui {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace orvandel::ui

#pragma once
// The words of one language. The command line and every file speak English (EnglishWording()); a
// window passes the wording of its desktop's language, so that the same row builders serve both.
// A text with values in it is looked up whole, with %1, %2 ... where the values go, so that a
// language orders them its own way; counts and decimals take the language's marks there.
//
// Texts are marked where they are written, for the catalogue's tools to find them:
// wording.Text("Report", "none") looks one up, TextOf("Report", "Pressure") marks one kept in a
// table and looked up later.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvandel {

class Wording {
 public:
  virtual ~Wording() = default;
  // The text in this language; English gives `english` back.
  virtual std::string Text(std::string_view context, std::string_view english) const;
  // "11,100,000" in English, "11.100.000" in German.
  std::string Count(std::int64_t number) const;
  // A number written with a "." as its decimal mark ("21.3"), with the language's mark.
  std::string Decimal(std::string number) const;

 private:
  char Mark(std::string_view english) const;
};

const Wording& EnglishWording();

// `pattern` with %1 ... %9 replaced by the values in order; "%%" is a "%".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Marks a text for the catalogue where it is kept for a later lookup.
constexpr const char* TextOf(const char* /*context*/, const char* english) { return english; }

}  // namespace orvandel

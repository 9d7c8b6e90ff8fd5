#pragma once
// The windows' own texts in the desktop's language, German or English: every text of both windows
// and the rows they show goes through Translated(), which finds it in the program's catalogue
// (ui/translations/orvandel_de.ts). The main window's designed captions and messages are no texts
// of the catalogue: they stay as designed in every language.
//
// Marked for the catalogue's tools as Translated("Window", "Reading...") or, kept for later,
// TextOf("Window", "...") (core/words/Wording.h).

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/words/Wording.h"

namespace orvandel::ui {

struct CatalogueEntry {
  const char* context;
  const char* source;       // English
  const char* translation;  // in the catalogue's language
};

// The entries of the catalogue for `language` ("de"), generated from its .ts file at build time;
// empty for a language without one.
std::span<const CatalogueEntry> CatalogueOf(std::string_view language);

// Takes the catalogue of `language`, a code as "de", "de_AT" or "de-CH"; any other is English.
void ChooseLanguage(std::string_view language);

// Where a text is looked up instead of the chosen catalogue: the Qt window hands in Qt's own
// translator, which loads the same catalogue.
using TextSource = std::function<std::string(const std::string& context, const std::string& english)>;
void UseTextSource(TextSource source);

std::string Translated(std::string_view context, std::string_view english);

// The rows' and the pictures' words in the window's language: its texts through Translated(),
// its counts and decimals with the language's marks.
const Wording& WindowWording();

}  // namespace orvandel::ui

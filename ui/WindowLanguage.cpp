/*
 * Finds the windows' texts by context and English wording. A text source, once handed in, answers
 * every lookup; otherwise the chosen catalogue is searched, and a text it lacks stays English.
 * Both choices are shared by the whole program and start out empty, which means English.
 */
#include "WindowLanguage.h"

#include <algorithm>

namespace orvandel::ui {

// Generated from ui/translations/orvandel_de.ts (cmake/CatalogueTable.cmake).
extern const CatalogueEntry kGermanCatalogue[];
extern const std::size_t kGermanCatalogueSize;

namespace {

std::span<const CatalogueEntry>& ChosenCatalogue() {
  static std::span<const CatalogueEntry> chosen;
  return chosen;
}

TextSource& ChosenSource() {
  static TextSource source;
  return source;
}

class WindowWords final : public Wording {
 public:
  std::string Text(std::string_view context, std::string_view english) const override {
    return Translated(context, english);
  }
};

}  // namespace

std::span<const CatalogueEntry> CatalogueOf(std::string_view language) {
  if (language == "de") return {kGermanCatalogue, kGermanCatalogueSize};
  return {};
}

// Two letters decide: "de_AT" and "de-CH" both become "de", while "fr" gets an empty catalogue. A
// shorter or empty code is harmless to cut.
void ChooseLanguage(std::string_view language) { ChosenCatalogue() = CatalogueOf(language.substr(0, 2)); }

void UseTextSource(TextSource source) { ChosenSource() = std::move(source); }

std::string Translated(std::string_view context, std::string_view english) {
  if (ChosenSource()) return ChosenSource()(std::string(context), std::string(english));
  const std::span<const CatalogueEntry> catalogue = ChosenCatalogue();
  const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const CatalogueEntry& each) {
    return each.context == context && each.source == english;
  });
  return entry != catalogue.end() ? entry->translation : std::string(english);
}

// One object serves all callers and holds no language, so its texts follow a later choice.
const Wording& WindowWording() {
  static const WindowWords words;
  return words;
}

}  // namespace orvandel::ui

// The windows' languages: the German catalogue keeps each text's values, and the lookup gives
// German where it is chosen and English everywhere else.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WindowLanguage.h"
#include "core/report/ReportRows.h"
#include "core/words/ByteSize.h"
#include "core/words/DurationText.h"

namespace orvandel::ui {
namespace {

// The placeholders a text fills in: "%1", "%2" ... (a "%%" is a percent sign).
std::set<char> Placeholders(std::string_view text) {
  std::set<char> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[i + 1]);
    ++i;
  }
  return found;
}

// Chooses a language for one test and goes back to English after it.
struct ChosenLanguage {
  explicit ChosenLanguage(std::string_view language) { ChooseLanguage(language); }
  ~ChosenLanguage() { ChooseLanguage("en"); }
};

TEST(Catalogue, EveryTranslationFillsInTheValuesItsSourceDoes) {
  const std::span<const CatalogueEntry> german = CatalogueOf("de");
  ASSERT_FALSE(german.empty());
  for (const CatalogueEntry& entry : german) {
    EXPECT_NE(std::string_view(entry.translation), "") << entry.source;
    EXPECT_EQ(Placeholders(entry.translation), Placeholders(entry.source))
        << entry.context << ": \"" << entry.source << "\" -> \"" << entry.translation << "\"";
  }
  // A language without a catalogue has none: its texts stay English.
  EXPECT_TRUE(CatalogueOf("fr").empty());
}

TEST(Catalogue, IsLookedUpInTheChosenLanguageOnly) {
  const struct {
    std::string_view language;
    std::string reading, count, duration, size;
  } cases[] = {
      {"de", "Lesen...", "3.717", "3 Tage 20 Stunden 1 Minute", "399.507.456 Bytes (381 MiB)"},
      {"de_AT", "Lesen...", "3.717", "3 Tage 20 Stunden 1 Minute", "399.507.456 Bytes (381 MiB)"},
      {"de-CH", "Lesen...", "3.717", "3 Tage 20 Stunden 1 Minute", "399.507.456 Bytes (381 MiB)"},
      {"en", "Reading...", "3,717", "3 days 20 hours 1 minute", "399,507,456 bytes (381 MiB)"},
      {"fr", "Reading...", "3,717", "3 days 20 hours 1 minute", "399,507,456 bytes (381 MiB)"},
  };
  constexpr std::int64_t kDuration = ((3 * 24 + 20) * 60 + 1) * 60 * 1000;
  for (const auto& c : cases) {
    const ChosenLanguage chosen(c.language);
    EXPECT_EQ(Translated("Window", "Reading..."), c.reading) << c.language;
    EXPECT_EQ(WindowWording().Count(3717), c.count) << c.language;
    EXPECT_EQ(DurationText(kDuration, WindowWording()), c.duration) << c.language;
    EXPECT_EQ(BytesText(399'507'456, WindowWording()), c.size) << c.language;
  }
  const ChosenLanguage german("de");
  EXPECT_EQ(WindowWording().Decimal("9.5"), "9,5");
  // The command line's and the files' words stay English whatever the window speaks.
  EXPECT_EQ(EnglishWording().Count(3717), "3,717");
  EXPECT_EQ(BytesText(399'507'456), "399,507,456 bytes (381 MiB)");
  EXPECT_EQ(Translated("Window", "a text the catalogue lacks"), "a text the catalogue lacks");
}

TEST(Catalogue, FillsTheValuesInTheLanguagesOrder) {
  EXPECT_EQ(Fill("%2 before %1, 100%%", {"a", "b"}), "b before a, 100%");
  EXPECT_EQ(Fill("%1 and %3", {"a"}), "a and %3");  // a value not given stays visible
}

}  // namespace
}  // namespace orvandel::ui

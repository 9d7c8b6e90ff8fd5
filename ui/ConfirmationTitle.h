#pragma once
// The title of a confirmation question in the user's language, like the texts of Qt's own buttons
// beneath it. Qt's translations carry no such word, so the languages Qt ships are listed here.

#include <QLocale>
#include <QString>

namespace orvandel::ui {

// "Confirm" for a language without an entry.
QString ConfirmationTitle(const QLocale& locale);

}  // namespace orvandel::ui

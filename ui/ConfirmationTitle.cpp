/*
 * Picks the title of a confirmation box from a locale. Chinese is settled by script before the
 * table is consulted, the other languages by a lookup in it, and what the table lacks falls back
 * to English.
 */
#include "ConfirmationTitle.h"

#include <map>

namespace orvandel::ui {

// The table is built on the first call and only read afterwards. The country plays no part: German
// for Austria and German for Germany both give "Bestätigung".
QString ConfirmationTitle(const QLocale& locale) {
  // One entry for each language of Qt's own translations (qtbase_*.qm).
  static const std::map<QLocale::Language, QString> titles = {
      {QLocale::Arabic, QStringLiteral(u"تأكيد")},
      {QLocale::Bulgarian, QStringLiteral(u"Потвърждение")},
      {QLocale::Catalan, QStringLiteral(u"Confirmació")},
      {QLocale::Czech, QStringLiteral(u"Potvrzení")},
      {QLocale::Danish, QStringLiteral(u"Bekræftelse")},
      {QLocale::German, QStringLiteral(u"Bestätigung")},
      {QLocale::English, QStringLiteral(u"Confirm")},
      {QLocale::Spanish, QStringLiteral(u"Confirmación")},
      {QLocale::Persian, QStringLiteral(u"تأیید")},
      {QLocale::Finnish, QStringLiteral(u"Vahvistus")},
      {QLocale::French, QStringLiteral(u"Confirmation")},
      {QLocale::Gaelic, QStringLiteral(u"Dearbhadh")},
      {QLocale::Hebrew, QStringLiteral(u"אישור")},
      {QLocale::Croatian, QStringLiteral(u"Potvrda")},
      {QLocale::Hungarian, QStringLiteral(u"Megerősítés")},
      {QLocale::Italian, QStringLiteral(u"Conferma")},
      {QLocale::Japanese, QStringLiteral(u"確認")},
      {QLocale::Korean, QStringLiteral(u"확인")},
      {QLocale::Latvian, QStringLiteral(u"Apstiprinājums")},
      {QLocale::Dutch, QStringLiteral(u"Bevestiging")},
      {QLocale::NorwegianNynorsk, QStringLiteral(u"Stadfesting")},
      {QLocale::Polish, QStringLiteral(u"Potwierdzenie")},
      {QLocale::Portuguese, QStringLiteral(u"Confirmação")},
      {QLocale::Russian, QStringLiteral(u"Подтверждение")},
      {QLocale::Slovak, QStringLiteral(u"Potvrdenie")},
      {QLocale::Turkish, QStringLiteral(u"Onay")},
      {QLocale::Ukrainian, QStringLiteral(u"Підтвердження")},
  };
  // QLocale has one language value for both ways of writing Chinese, so a table keyed by language
  // could not tell them apart. Any script but the traditional one gets the simplified text.
  if (locale.language() == QLocale::Chinese) {
    return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral(u"確認")
                                                                : QStringLiteral(u"确认");
  }
  // Swedish, for example, has no entry, so find returns end() and the title is "Confirm".
  const auto title = titles.find(locale.language());
  return title != titles.end() ? title->second : QStringLiteral("Confirm");
}

}  // namespace orvandel::ui

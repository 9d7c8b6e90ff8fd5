<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Calendar</name>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mär</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Okt</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dez</translation>
    </message>
    <message>
        <source>no records</source>
        <translation>keine Datensätze</translation>
    </message>
    <message>
        <source>under 25 %</source>
        <translation>unter 25 %</translation>
    </message>
    <message>
        <source>25 to 49 %</source>
        <translation>25 bis 49 %</translation>
    </message>
    <message>
        <source>50 to 74 %</source>
        <translation>50 bis 74 %</translation>
    </message>
    <message>
        <source>75 to 99 %</source>
        <translation>75 bis 99 %</translation>
    </message>
    <message>
        <source>every expected minute</source>
        <translation>jede erwartete Minute</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 record</source>
        <translation>%1 Datensatz</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 Datensätze</translation>
    </message>
    <message>
        <source>every expected minute holds a record, %1</source>
        <translation>jede erwartete Minute hat einen Datensatz, %1</translation>
    </message>
    <message>
        <source>%1 of %2 expected minutes hold records, %3</source>
        <translation>%1 von %2 erwarteten Minuten haben Datensätze, %3</translation>
    </message>
    <message>
        <source>every expected minute holds a record</source>
        <translation>jede erwartete Minute hat einen Datensatz</translation>
    </message>
    <message>
        <source>%1 of the expected minutes hold records</source>
        <translation>%1 der erwarteten Minuten haben Datensätze</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>%1 in a minute already held</source>
        <translation>%1 in einer schon belegten Minute</translation>
    </message>
    <message>
        <source>%1 out of order</source>
        <translation>%1 außer der Reihe</translation>
    </message>
    <message>
        <source>%1 %2: held by this source alone</source>
        <translation>%1 %2: nur in dieser Quelle</translation>
    </message>
    <message>
        <source>%1 %2: held by more than one source</source>
        <translation>%1 %2: in mehr als einer Quelle</translation>
    </message>
    <message>
        <source>Days with records (the logging interval is unknown):</source>
        <translation>Tage mit Datensätzen (das Speicherintervall ist unbekannt):</translation>
    </message>
    <message>
        <source>records out of order or in a doubled minute</source>
        <translation>Datensätze außer der Reihe oder in einer doppelten Minute</translation>
    </message>
    <message>
        <source>Under each year, a band per source:</source>
        <translation>Unter jedem Jahr ein Band je Quelle:</translation>
    </message>
    <message>
        <source>held by this source alone</source>
        <translation>nur in dieser Quelle</translation>
    </message>
    <message>
        <source>held by more than one source (the earlier wins each shared minute)</source>
        <translation>in mehr als einer Quelle (die frühere gewinnt jede geteilte Minute)</translation>
    </message>
    <message>
        <source>%1, %2 records on %3 days</source>
        <translation>%1, %2 Datensätze an %3 Tagen</translation>
    </message>
    <message>
        <source>%1; days in %2</source>
        <translation>%1; Tage in %2</translation>
    </message>
    <message>
        <source>Not drawn, beyond the %1 years with most records (%2 years):</source>
        <translation>Nicht gezeichnet, über die %1 Jahre mit den meisten Datensätzen hinaus (%2 Jahre):</translation>
    </message>
    <message>
        <source>local standard time, UTC%1</source>
        <translation>lokaler Normalzeit, UTC%1</translation>
    </message>
    <message>
        <source>every minute</source>
        <translation>pro Minute</translation>
    </message>
    <message>
        <source>every %1 minutes</source>
        <translation>alle %1 Minuten</translation>
    </message>
    <message>
        <source>Share of the expected minutes that hold records, one %1 (%2 a day):</source>
        <translation>Anteil der erwarteten Minuten mit Datensätzen, einer %1 (%2 am Tag):</translation>
    </message>
</context>
<context>
    <name>Compass</name>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>NNE</source>
        <translation>NNO</translation>
    </message>
    <message>
        <source>NE</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>ENE</source>
        <translation>ONO</translation>
    </message>
    <message>
        <source>E</source>
        <translation>O</translation>
    </message>
    <message>
        <source>ESE</source>
        <translation>OSO</translation>
    </message>
    <message>
        <source>SE</source>
        <translation>SO</translation>
    </message>
    <message>
        <source>SSE</source>
        <translation>SSO</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>SSW</source>
        <translation>SSW</translation>
    </message>
    <message>
        <source>SW</source>
        <translation>SW</translation>
    </message>
    <message>
        <source>WSW</source>
        <translation>WSW</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>WNW</source>
        <translation>WNW</translation>
    </message>
    <message>
        <source>NW</source>
        <translation>NW</translation>
    </message>
    <message>
        <source>NNW</source>
        <translation>NNW</translation>
    </message>
</context>
<context>
    <name>Numbers</name>
    <message>
        <source>,</source>
        <translation>.</translation>
    </message>
    <message>
        <source>.</source>
        <translation>,</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>rain counter jumps</source>
        <translation>Sprünge des Regenzählers</translation>
    </message>
    <message>
        <source>rain counter jump</source>
        <translation>Sprung des Regenzählers</translation>
    </message>
    <message>
        <source>rain total glitches</source>
        <translation>Aussetzer der Regensumme</translation>
    </message>
    <message>
        <source>rain total glitch</source>
        <translation>Aussetzer der Regensumme</translation>
    </message>
    <message>
        <source>rain counter resets</source>
        <translation>Rücksetzungen des Regenzählers</translation>
    </message>
    <message>
        <source>rain counter reset</source>
        <translation>Rücksetzung des Regenzählers</translation>
    </message>
    <message>
        <source>of %1 mm</source>
        <translation>um %1 mm</translation>
    </message>
    <message>
        <source>from %1 mm to %2 mm</source>
        <translation>von %1 mm auf %2 mm</translation>
    </message>
    <message>
        <source>not rain</source>
        <translation>kein Regen</translation>
    </message>
    <message>
        <source>back at the next record, so no reading and no rain</source>
        <translation>beim nächsten Datensatz zurück, also kein Messwert und kein Regen</translation>
    </message>
    <message>
        <source>%1 mm since the reset booked as rain</source>
        <translation>%1 mm seit der Rücksetzung als Regen gebucht</translation>
    </message>
    <message>
        <source>no rain booked</source>
        <translation>kein Regen gebucht</translation>
    </message>
    <message>
        <source>%1 %2 at %3 (record %4): %5</source>
        <translation>%1 %2 am %3 (Datensatz %4): %5</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, the first %2 at %3</source>
        <translation>%1, der erste %2 am %3</translation>
    </message>
    <message>
        <source>%1 %2 at %3</source>
        <translation>%1 %2 am %3</translation>
    </message>
    <message>
        <source>temperature outside %1..%2 °C</source>
        <translation>Temperatur außerhalb %1..%2 °C</translation>
    </message>
    <message>
        <source>wind above %1 m/s</source>
        <translation>Wind über %1 m/s</translation>
    </message>
    <message>
        <source>no history file</source>
        <translation>keine Verlaufsdatei</translation>
    </message>
    <message>
        <source>records out of order</source>
        <translation>Datensätze außer der Reihe</translation>
    </message>
    <message>
        <source>doubled minutes</source>
        <translation>doppelte Minuten</translation>
    </message>
    <message>
        <source>records in the future</source>
        <translation>Datensätze in der Zukunft</translation>
    </message>
    <message>
        <source>times that are no date</source>
        <translation>Zeiten, die kein Datum sind</translation>
    </message>
    <message>
        <source>a trailer that disagrees</source>
        <translation>ein abweichender Abschluss</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Luftdruck</translation>
    </message>
    <message>
        <source>Rel. pressure</source>
        <translation>Rel. Luftdruck</translation>
    </message>
    <message>
        <source>Wind speed</source>
        <translation>Windgeschw.</translation>
    </message>
    <message>
        <source>Wind gust</source>
        <translation>Windböe</translation>
    </message>
    <message>
        <source>Wind dir.</source>
        <translation>Windrichtung</translation>
    </message>
    <message>
        <source>Rain total</source>
        <translation>Regensumme</translation>
    </message>
    <message>
        <source>Rain new</source>
        <translation>Regen neu</translation>
    </message>
    <message>
        <source>Indoor temp.</source>
        <translation>Innentemp.</translation>
    </message>
    <message>
        <source>Outdoor temp.</source>
        <translation>Außentemp.</translation>
    </message>
    <message>
        <source>Indoor hum.</source>
        <translation>Innenfeuchte</translation>
    </message>
    <message>
        <source>Outdoor hum.</source>
        <translation>Außenfeuchte</translation>
    </message>
    <message>
        <source>flag other than 1</source>
        <translation>Kennung ungleich 1</translation>
    </message>
    <message>
        <source>%1, record %2</source>
        <translation>%1, Datensatz %2</translation>
    </message>
    <message>
        <source>%1 %2 (%3)</source>
        <translation>%1 %2 (%3)</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1, %2 missing</source>
        <translation>%1, %2 fehlen</translation>
    </message>
    <message>
        <source>Implausible</source>
        <translation>Unplausibel</translation>
    </message>
    <message>
        <source>%1: %2 record, the first %3 at %4</source>
        <translation>%1: %2 Datensatz, der erste %3 am %4</translation>
    </message>
    <message>
        <source>%1: %2 records, the first %3 at %4</source>
        <translation>%1: %2 Datensätze, der erste %3 am %4</translation>
    </message>
    <message>
        <source>record %1 (byte %2)</source>
        <translation>Datensatz %1 (Byte %2)</translation>
    </message>
    <message>
        <source>%1 (%2 UTC)</source>
        <translation>%1 (%2 UTC)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>every %1 minute</source>
        <translation>im Abstand von %1 Minute</translation>
    </message>
    <message>
        <source>every %1 minutes</source>
        <translation>im Abstand von %1 Minuten</translation>
    </message>
    <message>
        <source>%1 without records, after %2 until %3</source>
        <translation>%1 ohne Datensätze, nach %2 bis %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>other years: %1</source>
        <translation>andere Jahre: %1</translation>
    </message>
    <message>
        <source>%1 (%2 record)</source>
        <translation>%1 (%2 Datensatz)</translation>
    </message>
    <message>
        <source>%1 (%2 records)</source>
        <translation>%1 (%2 Datensätze)</translation>
    </message>
    <message>
        <source>%1 day holds records</source>
        <translation>%1 Tag enthält Datensätze</translation>
    </message>
    <message>
        <source>%1 days hold records</source>
        <translation>%1 Tage enthalten Datensätze</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>%1 throughout</source>
        <translation>%1 durchgehend</translation>
    </message>
    <message>
        <source>%1 until %2, then %3</source>
        <translation>%1 bis %2, dann %3</translation>
    </message>
    <message>
        <source>%1, and %2 more change</source>
        <translation>%1, und %2 weiterer Wechsel</translation>
    </message>
    <message>
        <source>%1, and %2 more changes</source>
        <translation>%1, und %2 weitere Wechsel</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>unknown (no two records a day or less apart)</source>
        <translation>unbekannt (keine zwei Datensätze höchstens einen Tag auseinander)</translation>
    </message>
    <message>
        <source>three intervals in force</source>
        <translation>drei geltende Intervalle</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>none longer than %1</source>
        <translation>keine länger als %1</translation>
    </message>
    <message>
        <source>%1 longer than %2</source>
        <translation>%1 länger als %2</translation>
    </message>
    <message>
        <source>%1, longest first:</source>
        <translation>%1, die längste zuerst:</translation>
    </message>
    <message>
        <source>%1; the longest:</source>
        <translation>%1; die längsten:</translation>
    </message>
    <message>
        <source>%1, the records say %2</source>
        <translation>%1, die Datensätze sagen %2</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>Abschluss</translation>
    </message>
    <message>
        <source>agrees: count %1, first %2, last %3</source>
        <translation>stimmt: Anzahl %1, erster %2, letzter %3</translation>
    </message>
    <message>
        <source>disagrees: count %1, first %2, last %3</source>
        <translation>weicht ab: Anzahl %1, erster %2, letzter %3</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>read, sound</source>
        <translation>gelesen, fehlerfrei</translation>
    </message>
    <message>
        <source>read, with problems: %1</source>
        <translation>gelesen, mit Problemen: %1</translation>
    </message>
    <message>
        <source>%1; readings: %2</source>
        <translation>%1; Messwerte: %2</translation>
    </message>
    <message>
        <source>%1; %2 gap (a note, not a problem)</source>
        <translation>%1; %2 Lücke (ein Hinweis, kein Problem)</translation>
    </message>
    <message>
        <source>%1; %2 gaps (a note, not a problem)</source>
        <translation>%1; %2 Lücken (ein Hinweis, kein Problem)</translation>
    </message>
    <message>
        <source>Rain fault</source>
        <translation>Regenfehler</translation>
    </message>
    <message>
        <source>and %1 more (info --json lists the first %2)</source>
        <translation>und %1 weitere (info --json nennt die ersten %2)</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Datensätze</translation>
    </message>
    <message>
        <source>First record</source>
        <translation>Erster Datensatz</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Letzter Datensatz</translation>
    </message>
    <message>
        <source>Earliest</source>
        <translation>Frühester</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Spätester</translation>
    </message>
    <message>
        <source>Per year</source>
        <translation>Pro Jahr</translation>
    </message>
    <message>
        <source>Out of order</source>
        <translation>Außer der Reihe</translation>
    </message>
    <message>
        <source>%1 record earlier than the one before, the first at %2</source>
        <translation>%1 Datensatz früher als der vorige, der erste am %2</translation>
    </message>
    <message>
        <source>%1 records earlier than the one before, the first at %2</source>
        <translation>%1 Datensätze früher als der vorige, der erste am %2</translation>
    </message>
    <message>
        <source>Same minute</source>
        <translation>Gleiche Minute</translation>
    </message>
    <message>
        <source>%1 record in the same minute as the one before, the first at %2</source>
        <translation>%1 Datensatz in derselben Minute wie der vorige, der erste am %2</translation>
    </message>
    <message>
        <source>%1 records in the same minute as the one before, the first at %2</source>
        <translation>%1 Datensätze in derselben Minute wie der vorige, der erste am %2</translation>
    </message>
    <message>
        <source>Doubled</source>
        <translation>Doppelt</translation>
    </message>
    <message>
        <source>%1 record in a minute an earlier record already held, the first at %2</source>
        <translation>%1 Datensatz in einer Minute, die ein früherer schon belegte, der erste am %2</translation>
    </message>
    <message>
        <source>%1 records in a minute an earlier record already held, the first at %2</source>
        <translation>%1 Datensätze in einer Minute, die ein früherer schon belegte, der erste am %2</translation>
    </message>
    <message>
        <source>In the future</source>
        <translation>In der Zukunft</translation>
    </message>
    <message>
        <source>%1 record later than now, the first at %2</source>
        <translation>%1 Datensatz später als jetzt, der erste am %2</translation>
    </message>
    <message>
        <source>%1 records later than now, the first at %2</source>
        <translation>%1 Datensätze später als jetzt, der erste am %2</translation>
    </message>
    <message>
        <source>Not a date</source>
        <translation>Kein Datum</translation>
    </message>
    <message>
        <source>%1 record whose time is no number or out of range, the first at %2</source>
        <translation>%1 Datensatz, dessen Zeit keine Zahl ist oder außerhalb liegt, der erste am %2</translation>
    </message>
    <message>
        <source>%1 records whose time is no number or out of range, the first at %2</source>
        <translation>%1 Datensätze, deren Zeit keine Zahl ist oder außerhalb liegt, der erste am %2</translation>
    </message>
    <message>
        <source>not a history file: %1</source>
        <translation>keine Verlaufsdatei: %1</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>nicht lesbar: %1</translation>
    </message>
    <message>
        <source>it could not be opened</source>
        <translation>sie ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 second</source>
        <translation>%1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 Tag</translation>
    </message>
    <message>
        <source>%1 hour</source>
        <translation>%1 Stunde</translation>
    </message>
    <message>
        <source>%1 minute</source>
        <translation>%1 Minute</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>36-byte records</source>
        <translation>Datensätze zu 36 Byte</translation>
    </message>
    <message>
        <source>56-byte records</source>
        <translation>Datensätze zu 56 Byte</translation>
    </message>
    <message>
        <source>Records36 (%1, then a 28-byte trailer)</source>
        <translation>Records36 (%1, dann ein Abschluss von 28 Byte)</translation>
    </message>
    <message>
        <source>Records56 (%1)</source>
        <translation>Records56 (%1)</translation>
    </message>
    <message>
        <source>%1 bytes, fewer than the %2 of the smallest history file</source>
        <translation>%1 Bytes, weniger als die %2 der kleinsten Verlaufsdatei</translation>
    </message>
    <message>
        <source>%1 bytes: neither 36-byte records and a 28-byte trailer, nor 56-byte records with a value above 300 at byte 12</source>
        <translation>%1 Bytes: weder Datensätze zu 36 Byte mit einem Abschluss von 28 Byte noch Datensätze zu 56 Byte mit einem Wert über 300 bei Byte 12</translation>
    </message>
    <message>
        <source>, in %1 clusters more than a year apart: %2</source>
        <translation>, in %1 Gruppen mehr als ein Jahr auseinander: %2</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Details: %1</source>
        <translation>Details: %1</translation>
    </message>
    <message>
        <source>Save Picture...</source>
        <translation>Bild speichern...</translation>
    </message>
    <message>
        <source>Export Readings...</source>
        <translation>Messwerte exportieren...</translation>
    </message>
    <message>
        <source>Repair...</source>
        <translation>Reparieren...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>A file is being written. Cancel it and close the window?</source>
        <translation>Eine Datei wird geschrieben. Abbrechen und das Fenster schließen?</translation>
    </message>
    <message>
        <source>Concatenating...</source>
        <translation>Verbinden...</translation>
    </message>
    <message>
        <source>No web browser could be opened for %1.</source>
        <translation>Für %1 ließ sich kein Webbrowser öffnen.</translation>
    </message>
    <message>
        <source>Extracting %1...</source>
        <translation>Jahr %1 herauslösen...</translation>
    </message>
    <message>
        <source>Note: %1 holds no record of %2, so this file holds no records; no history file smaller than %3 bytes can be read back.</source>
        <translation>Hinweis: %1 enthält keinen Datensatz von %2, daher enthält diese Datei keine Datensätze; keine Verlaufsdatei unter %3 Bytes lässt sich wieder lesen.</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Lesen...</translation>
    </message>
    <message>
        <source>CSV File</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>PNG Picture</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>SVG Picture</source>
        <translation>SVG-Bild</translation>
    </message>
    <message>
        <source>This window saves pictures as SVG only; choose a name ending in .svg.</source>
        <translation>Dieses Fenster speichert Bilder nur als SVG; wählen Sie einen Namen, der auf .svg endet.</translation>
    </message>
    <message>
        <source>The picture could not be drawn as PNG for %1.</source>
        <translation>Das Bild ließ sich für %1 nicht als PNG zeichnen.</translation>
    </message>
    <message>
        <source>The operation was cancelled. Nothing was changed.</source>
        <translation>Der Vorgang wurde abgebrochen. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Checking what to repair...</source>
        <translation>Prüfen, was zu reparieren ist...</translation>
    </message>
    <message>
        <source>A repair of %1 writes a new file:

%2

%1 itself stays as it is. Choose where the repaired file goes?</source>
        <translation>Eine Reparatur von %1 schreibt eine neue Datei:

%2

%1 selbst bleibt, wie sie ist. Wählen, wohin die reparierte Datei kommt?</translation>
    </message>
    <message>
        <source>History File</source>
        <translation>Verlaufsdatei</translation>
    </message>
    <message>
        <source>Repairing...</source>
        <translation>Reparieren...</translation>
    </message>
    <message>
        <source>Weather...</source>
        <translation>Wetter...</translation>
    </message>
    <message>
        <source>%1 cannot be written: it is the source %2, which it would replace.</source>
        <translation>%1 kann nicht geschrieben werden: es ist die Quelle %2, die dabei ersetzt würde.</translation>
    </message>
    <message>
        <source>Reading the weather...</source>
        <translation>Wetter lesen...</translation>
    </message>
    <message>
        <source>Weather: %1</source>
        <translation>Wetter: %1</translation>
    </message>
    <message>
        <source>&amp;Year:</source>
        <translation>&amp;Jahr:</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>HDD</source>
        <translation>HGT</translation>
    </message>
    <message>
        <source>CDD</source>
        <translation>KGT</translation>
    </message>
    <message>
        <source>Rain</source>
        <translation>Regen</translation>
    </message>
    <message>
        <source>Rd</source>
        <translation>Rt</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Ic</source>
        <translation>Ei</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Ho</source>
        <translation>He</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Dir</source>
        <translation>Ri</translation>
    </message>
    <message>
        <source>Temperatures and degree days in °C, rain in mm, wind in m/s; times in the computer&apos;s standard time. Rd days with 1 mm of rain or more, Fr frost days (low below 0 °C), Ic ice days (high below 0 °C), Su summer days (high 25 °C or more), Ho hot days (high 30 °C or more); HDD and CDD heating and cooling degree days (base 18.3 °C).</source>
        <translation>Temperaturen und Gradtage in °C, Regen in mm, Wind in m/s; Zeiten in der Normalzeit des Computers. Rt Tage mit 1 mm Regen oder mehr, Fr Frosttage (Tiefstwert unter 0 °C), Ei Eistage (Höchstwert unter 0 °C), So Sommertage (Höchstwert 25 °C oder mehr), He heiße Tage (Höchstwert 30 °C oder mehr); HGT und KGT Heiz- und Kühlgradtage (Basis 18,3 °C).</translation>
    </message>
    <message>
        <source>The file holds no record with a date, so it has no weather to show.</source>
        <translation>Die Datei enthält keinen Datensatz mit einem Datum, also kein Wetter zum Zeigen.</translation>
    </message>
    <message>
        <source>Export Summary...</source>
        <translation>Übersicht exportieren...</translation>
    </message>
</context>
</TS>

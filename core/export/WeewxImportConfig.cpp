/*
 * Builds the text of a weewx configuration for its CSV importer: the general settings, then one
 * field block for each column that has a weewx field. ConfigValue quotes the CSV path so that it
 * survives weewx's parsing.
 */
#include "core/export/WeewxImportConfig.h"

namespace orvandel {

// Empty text counts as not plain and comes out as a pair of double quotes.
std::string ConfigValue(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_of("#,\"'\n\r\t=[]") == std::string::npos &&
                     text.front() != ' ' && text.back() != ' ';
  if (plain) return text;
  if (text.find_first_of("\"\n\r") == std::string::npos) return '"' + text + '"';
  if (text.find_first_of("'\n\r") == std::string::npos) return '\'' + text + '\'';
  // Reached when both kinds of quote occur, as in it's 5" wide. A final double quote would run
  // into the closing three, so such text takes triple single quotes instead.
  if (text.find("\"\"\"") == std::string::npos && !text.ends_with('"')) return "\"\"\"" + text + "\"\"\"";
  return "'''" + text + "'''";
}

std::string WeewxImportConfig(const WeewxImport& import) {
  std::string text =
      "# weewx import configuration for a CSV export of a station history file.\n"
      "# Use: weectl import --import-config=THIS_FILE (add --dry-run to try it first)\n"
      "\n"
      "source = CSV\n"
      "\n"
      "[CSV]\n"
      "    file = " + ConfigValue(import.csvAbsolutePath) + "\n"
      "    delimiter = ','\n"
      "    decimal = '.'\n";
  text += "    interval = " +
          (import.intervalMinutes ? std::to_string(*import.intervalMinutes) : std::string("derive")) + "\n";
  text +=
      "    qc = True\n"
      "    calc_missing = True\n"
      "    ignore_invalid_data = True\n"
      "    wind_direction = 0, 360\n"
      "\n"
      "    [[FieldMap]]\n";
  for (const ExportColumn& column : import.columns) {
    // Without a weewx field the block's heading would have no name.
    if (column.weewxField.empty()) continue;
    text += "        [[[" + std::string(column.weewxField) + "]]]\n";
    text += "            source_field = " + std::string(column.Name(import.units)) + "\n";
    text += "            unit = " + std::string(column.WeewxUnit(import.units)) + "\n";
  }
  return text;
}

}  // namespace orvandel

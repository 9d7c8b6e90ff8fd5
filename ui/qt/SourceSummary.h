#pragma once
// The line under a chosen source: its kind, record count and first and last day, read from the
// file each time it is chosen (never kept).

#include <QLabel>
#include <QRect>
#include <QString>

namespace orvandel::ui {

// A plain label in the free space under a source's path; empty until a file is chosen.
QLabel* AddSourceSummary(QWidget* form, const char* name, const QRect& geometry);

// "Records36, 8760 records, 2024-01-01 to 2024-12-31" or why the file is none.
QString SourceSummaryText(const QString& path);

}  // namespace orvandel::ui

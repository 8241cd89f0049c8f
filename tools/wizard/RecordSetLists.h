#pragma once

#include "platform/db/RecordSet.h"

class CDBCatalogsConfig;
class QComboBox;
class QTableWidget;

// Fillers of standard controls from database data, for the wizards' previews and lists.

// One column per field, headed by its name.
bool FillListColumns(QTableWidget &list, const db::RecordSetPtr &records);
// One row per record from the first; the record set is left at its end.
bool FillListRows(QTableWidget &list, const db::RecordSetPtr &records);
// Appends rows from the current record on, at most maxRows of them (all when negative); the
// record set is left where it stopped. The number of rows added.
int fillRows(QTableWidget &list, db::RecordSet &records, int maxRows);
// A field value as the import writes it into XML; null is empty.
QString cellText(const QVariant &value);

// The ODBC data source names; the first is selected.
void FillDataSourceCombo(QComboBox &combo);
// The remembered catalogs of the first server kind; the first is selected.
void FillCatalogCombo(QComboBox &combo, CDBCatalogsConfig *catalogs);

/*
 * Fills table widgets and combo boxes from record sets and data source lists. FillListColumns has
 * to run before FillListRows, because the row filling puts items into existing columns and creates
 * none. Both take a null record set or one without fields as empty and still return true.
 */
#include "tools/wizard/RecordSetLists.h"

#include "platform/framework/Guarded.h"
#include "tools/database/DBCatalogsConfig.h"
#include "xmlutil/CXmlDom.h"
#include "xmlutil/data/DBUtil.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

QString cellText(const QVariant &value)
{
    // What the import writes, not a locale's rendering of it ("1965", never "1,965").
    return CXmlDom::GetTextValueFromVariant(value);
}

bool FillListColumns(QTableWidget &list, const db::RecordSetPtr &records)
{
    // The old columns go first, so a null or fieldless record set leaves no headings of the
    // previous one behind.
    list.setColumnCount(0);
    if (records && records->fieldCount() > 0) {
        list.setColumnCount(records->fieldCount());
        list.setHorizontalHeaderLabels(records->fieldNames());
        list.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        list.resizeColumnsToContents();
    }
    return true;
}

int fillRows(QTableWidget &list, db::RecordSet &records, int maxRows)
{
    int added = 0;
    // The limit is tested before each record: with maxRows 2 and five records left, two rows are
    // appended and the record set stops on the third.
    for (; !records.isEOF() && (maxRows < 0 || added < maxRows); records.moveNext(), ++added) {
        const int row = list.rowCount();
        list.insertRow(row);
        for (int field = 0; field < records.fieldCount(); ++field)
            list.setItem(row, field, new QTableWidgetItem(cellText(records.value(field))));
    }
    return added;
}

bool FillListRows(QTableWidget &list, const db::RecordSetPtr &records)
{
    list.setRowCount(0);
    if (records && records->fieldCount() > 0) {
        records->moveFirst();
        fillRows(list, *records, -1);
        list.resizeColumnsToContents();
    }
    return true;
}

void FillDataSourceCombo(QComboBox &combo)
{
    combo.clear();
    QStringList names;
    DBUtil::ODBC_DSNList(names);
    combo.addItems(names);
    // An empty list gets -1, Qt's index for no selection.
    combo.setCurrentIndex(combo.count() ? 0 : -1);
}

void FillCatalogCombo(QComboBox &combo, CDBCatalogsConfig *catalogs)
{
    combo.clear();
    if (!catalogs)
        return;
    fw::guarded([&] {
        for (const CatalogEntry &entry : catalogs->GetSqlServerCatalogs())
            combo.addItem(entry.name);
    });
    combo.setCurrentIndex(combo.count() ? 0 : -1);
}

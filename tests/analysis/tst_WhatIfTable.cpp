// The what-if table's columns: fitted to the figures, and a width the user dragged kept through
// every new analysis, never narrower than its figures.
#include "analysis/WhatIfTable.h"

#include <QHeaderView>
#include <QTest>

namespace {

std::vector<core::WhatIfRow> rowsWithReturn(double greatest)
{
    core::WhatIfRow row;
    row.losing = 1;
    row.minReturn = 1.0;
    row.maxReturn = greatest;
    row.minProfit = -1.0;
    row.maxProfit = *row.maxReturn - 2.0;
    row.minLosers = {1, 2, 3, 4, 5, 6, 7, 8};
    row.maxLosers = {9};
    return {row};
}

} // namespace

class tst_WhatIfTable : public QObject {
    Q_OBJECT
private slots:
    void draggedWidthsStayThroughNewRows();
};

void tst_WhatIfTable::draggedWidthsStayThroughNewRows()
{
    analysis::WhatIfTable table;
    table.setRows(rowsWithReturn(3.5), '.');
    const int fittedList = table.columnWidth(analysis::WhatIfTable::LeastLosers);
    const int fittedReturn = table.columnWidth(analysis::WhatIfTable::GreatestReturn);
    const int fittedProfit = table.columnWidth(analysis::WhatIfTable::GreatestProfit);

    // As a drag on the header's border resizes a section.
    table.horizontalHeader()->resizeSection(analysis::WhatIfTable::LeastLosers, fittedList + 90);
    table.horizontalHeader()->resizeSection(analysis::WhatIfTable::GreatestReturn, fittedReturn + 40);
    table.horizontalHeader()->resizeSection(analysis::WhatIfTable::GreatestProfit, 5);
    table.setRows(rowsWithReturn(4.5), '.');
    QCOMPARE(table.columnWidth(analysis::WhatIfTable::LeastLosers), fittedList + 90);
    QCOMPARE(table.columnWidth(analysis::WhatIfTable::GreatestReturn), fittedReturn + 40);
    QCOMPARE(table.columnWidth(analysis::WhatIfTable::GreatestProfit), fittedProfit); // never narrower than its figure

    // A figure wider than the dragged width widens the column again.
    table.setRows(rowsWithReturn(123456789.5), '.');
    QVERIFY(table.columnWidth(analysis::WhatIfTable::GreatestReturn) > fittedReturn);
    QVERIFY(table.columnWidth(analysis::WhatIfTable::GreatestReturn) >= fittedReturn + 40);
}

QTEST_MAIN(tst_WhatIfTable)
#include "tst_WhatIfTable.moc"

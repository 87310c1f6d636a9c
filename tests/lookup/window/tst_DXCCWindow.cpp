// The DXCC window on the generated tables: its tabs and grids, the double-click that fills
// the settings window's contest fields, the tab it shows, and the grids following the lookup.
#include "AppFixture.h"
#include "DXCCPrefix.h"
#include "Log.h"
#include "Setting.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Header captions in model column order, hidden columns included, so a caption's index is its
// column number.
QStringList headers(const QTableView *grid)
{
    QStringList out;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        out << grid->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

// Sums only the columns that are not hidden. Tests compare it with the viewport width to check
// that the shown columns fill the grid exactly.
int visibleWidth(const QTableView *grid)
{
    int total = 0;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (!grid->isColumnHidden(i))
            total += grid->columnWidth(i);
    return total;
}

// Aims at column 1 of the row. It scrolls first because visualRect of a row outside the view lies
// outside the viewport. The single click makes the row current before the double click.
void doubleClickRow(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 1);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each test gets a fresh AppFixture from init(), dropped in cleanup(). forms and w point into it
// and are valid only in between.
class DXCCWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    Forms *forms = nullptr;
    TForm9 *w = nullptr;

    // A failed QVERIFY here returns only from this helper. QTest records the failure, but the
    // calling test carries on.
    void showWindow()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // The four contest edits of Form7 in order; the data rows show them holding prefix, CQ zone,
    // ITU zone and continent, e.g. "DL","14","28","EU".
    QStringList contestFields() const
    {
        const TForm7 *s = forms->Form7;
        return {s->Edit6->text(), s->Edit7->text(), s->Edit8->text(), s->Edit9->text()};
    }

    // values must hold at least four entries.
    void setContestFields(const QStringList &values)
    {
        TForm7 *s = forms->Form7;
        QLineEdit *const edits[] = {s->Edit6, s->Edit7, s->Edit8, s->Edit9};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(values[i]);
    }

    // Linear scan of the lookup's Country table. The first row whose ARRLPrefix matches wins, and
    // -1 means none matched.
    int countryRow(const QString &dxccPrefix) const
    {
        const adoxml::Recordset &t = forms->contest->lookup().table(PrefixTable::Country);
        for (int r = 0; r < t.rows.size(); ++r)
            if (forms->contest->lookup().value(PrefixTable::Country, r, "ARRLPrefix") == dxccPrefix)
                return r;
        return -1;
    }

    // Finds the grid by object name among w's descendants and returns null when there is none;
    // columns() checks for that.
    QTableView *grid(const QString &name) const { return w->findChild<QTableView *>(name); }

private slots:
    void init()
    {
        fx = std::make_unique<AppFixture>();
        forms = &fx->start();
        w = forms->Form9;
        // No load problems means the generated tables are complete, so the row counts and values
        // compared below are meaningful.
        QVERIFY(forms->contest->loadProblems().isEmpty());
    }
    void cleanup()
    {
        fx.reset();
        forms = nullptr;
        w = nullptr;
    }

    // Checks the tab order and captions, and that each grid sits on its own page. The menu action
    // then shows the window on the third tab, Country.
    void tabsInOrderWithCountryFirstShown()
    {
        QCOMPARE(w->windowTitle(), QString("DXCC and Prefix List"));
        QCOMPARE(w->size(), QSize(928, 477));
        QCOMPARE(w->RzPageControl1->count(), 3);
        const QList<QPair<QWidget *, QTableView *>> pages{
            {w->TabSheet1, w->UniqueCallsGrid}, {w->TabSheet2, w->AdministrativeGrid}, {w->TabSheet3, w->CountryGrid}};
        const QStringList captions{"Unique Calllist", "Administrative Subdivision", "Country"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w->RzPageControl1->widget(i), pages[i].first);
            QCOMPARE(w->RzPageControl1->tabText(i), captions[i]);
            QCOMPARE(pages[i].second->parentWidget(), pages[i].first);
        }
        forms->Form1->DXCCandPrefixList1->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(w->RzPageControl1->currentWidget(), w->TabSheet3);
    }

    // Captions differ from field names where the grid renames a column. For example, Subdivision's
    // "Country" field appears as "Province", and "DXCC" appears as "DXCC (Adif)".
    void columns_data()
    {
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<int>("table");
        QTest::addColumn<QStringList>("fieldsShown"); // grid order, hidden ones included
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("unique calls") << "UniqueCallsGrid" << int(PrefixTable::UniqueCall)
            << QStringList{"Callsign", "ARRLPrefix", "Prefix", "Country", "id", "Continent", "CQZone", "ITUZone",
                           "Latitude", "Longitude", "DXCC", "StartDate", "EndDate", "QSL"}
            << QStringList{"Callsign", "ARRLPrefix", "Prefix", "Country", "id", "Continent", "CQZone", "ITUZone",
                           "Latitude", "Longitude", "DXCC", "StartDate", "EndDate", "QSL"}
            << QStringList{"id"};
        QTest::newRow("subdivisions") << "AdministrativeGrid" << int(PrefixTable::Subdivision)
            << QStringList{"Prefix", "ARRLPrefix", "DXCC", "Continent", "Country", "CQZone", "ITUZone", "Latitude",
                           "Longitude", "StartDate", "EndDate", "Comment", "PrefixList", "id", "TimeDiff"}
            << QStringList{"Prefix", "DXCC prefix", "DXCC (Adif)", "Continent", "Province", "CQZone", "ITUZone",
                           "Latitude", "Longitude", "StartDate", "EndDate", "Comment", "PrefixList", "id", "TimeDiff"}
            << QStringList{"Comment", "id"};
        QTest::newRow("countries") << "CountryGrid" << int(PrefixTable::Country)
            << QStringList{"ARRLPrefix", "Country", "DXCC", "Continent", "CQZone", "ITUZone", "Latitude", "Longitude",
                           "StartDate", "EndDate", "PrefixList", "Status", "id", "TimeDiff"}
            << QStringList{"DXCC Prefix", "Country", "DXCC", "Continent", "CQZone", "ITUZone", "Latitude",
                           "Longitude", "StartDate", "EndDate", "PrefixList", "Status", "id", "TimeDiff"}
            << QStringList{"id"};
    }
    // Samples the first, middle and last row of every column against the lookup's value for the
    // same field. With 300 rows that is rows 0, 150 and 299.
    void columns()
    {
        QFETCH(QString, gridName);
        QFETCH(int, table);
        QFETCH(QStringList, fieldsShown);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, hidden);
        QTableView *g = grid(gridName);
        QVERIFY(g);
        QCOMPARE(headers(g), headings);
        // The data column stores the table as an int, so it is cast back here.
        const auto t = PrefixTable(table);
        const int rows = int(forms->contest->lookup().table(t).rows.size());
        QCOMPARE(g->model()->rowCount(), rows);
        for (int c = 0; c < fieldsShown.size(); ++c) {
            QCOMPARE(g->isColumnHidden(c), hidden.contains(fieldsShown[c]));
            for (int r : {0, rows / 2, rows - 1})
                QCOMPARE(g->model()->index(r, c).data().toString(), forms->contest->lookup().value(t, r, fieldsShown[c]));
        }
    }

    void gridsAreReadOnlyRowGridsInFixedFonts()
    {
        // Only cell (0,0) and header section 0 are sampled for editability and resize mode.
        for (QTableView *g : {w->UniqueCallsGrid, w->AdministrativeGrid, w->CountryGrid}) {
            QVERIFY(!(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsEditable));
            QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
            QVERIFY(g->horizontalHeader()->sectionsMovable());
            QCOMPARE(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
            QCOMPARE(g->font().family(), QString("Courier New"));
            QCOMPARE(g->font().pixelSize(), 13);
            QCOMPARE(g->horizontalHeader()->font().pixelSize(), 11);
        }
    }

    // Country and province names whole in every tab, at the window's first size.
    void namesAreNotCut()
    {
        showWindow();
        for (QTableView *grid : {w->CountryGrid, w->AdministrativeGrid, w->UniqueCallsGrid}) {
            w->RzPageControl1->setCurrentWidget(grid->parentWidget());
            // Names are in the "Province" column on the Administrative grid and in "Country" on
            // the others.
            const int names = int(headers(grid).indexOf(grid == w->AdministrativeGrid ? "Province" : "Country"));
            QVERIFY(names >= 0);
            const QFontMetrics text(grid->font());
            QString longest;
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QString name = grid->model()->index(row, names).data().toString();
                // Widths are measured in pixels with the grid's own font, not in characters.
                if (text.horizontalAdvance(name) > text.horizontalAdvance(longest))
                    longest = name;
            }
            // The 6 pixel margin leaves room for cell padding. On failure, the message shows the
            // name that is cut.
            QVERIFY2(text.horizontalAdvance(longest) + 6 < grid->columnWidth(names), qPrintable(longest));
            // Widening the name column must not break the fill.
            QCOMPARE(visibleWidth(grid), grid->viewport()->width());
        }
    }

    void columnsFillTheWidth()
    {
        showWindow();
        QTableView *g = w->CountryGrid;
        QCOMPARE(visibleWidth(g), g->viewport()->width());
        // Relative widths: "Country" (83) is wider than "CQZone" (46).
        QVERIFY(g->columnWidth(1) > g->columnWidth(4));

        // The operator widens a column; a narrower window keeps it wider than before.
        const int share = g->columnWidth(1) * 1000 / visibleWidth(g);
        // Triples column 1 by hand, as a user dragging its header would.
        g->horizontalHeader()->resizeSection(1, g->columnWidth(1) * 3);
        w->resize(640, 400);
        // QTRY because the relayout after a resize may run only once the event loop turns.
        QTRY_COMPARE(visibleWidth(g), g->viewport()->width());
        // Shares are in thousandths. If column 1 was 120 of 900 pixels (share 133), it must now
        // take more than 133 of the narrower total.
        QVERIFY(g->columnWidth(1) * 1000 / visibleWidth(g) > share);

        // The hidden tab's grid must also fill its new width once it is shown.
        w->RzPageControl1->setCurrentWidget(w->TabSheet1);
        QTRY_COMPARE(visibleWidth(w->UniqueCallsGrid), w->UniqueCallsGrid->viewport()->width());
    }

    void doubleClickOnACountry_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The generated tables follow Big CTY: Germany is in CQ zone 14, ITU zone 28, Europe.
        QTest::newRow("CQ Zone empty") << QStringList{"UA", "", "29", "EU"} << QStringList{"DL", "14", "28", "EU"};
        // With CQ Zone already filled, nothing is copied, not even into the empty ITU and
        // continent fields.
        QTest::newRow("CQ Zone filled") << QStringList{"UA", "16", "", ""} << QStringList{"UA", "16", "", ""};
    }
    // The double click on Germany moves the current row there, copies into Form7's fields only as
    // the data rows require, and hides the window.
    void doubleClickOnACountry()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        setContestFields(before);
        w->showCountryTab();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Relies on grid row order matching table row order, which columns() checks.
        const int row = countryRow("DL");
        QVERIFY(row >= 0);
        doubleClickRow(w->CountryGrid, row);
        QCOMPARE(w->CountryGrid->currentIndex().row(), row);
        QCOMPARE(contestFields(), after);
        QVERIFY(!w->isVisible());
        // Copied only into the window's fields: nothing is saved before its "OK".
        QVERIFY(!QFile::exists(fx->file("Options.ini")));
    }

    void doubleClickElsewhereDoesNothing_data()
    {
        QTest::addColumn<QString>("gridName");
        QTest::newRow("unique calls") << "UniqueCallsGrid";
        QTest::newRow("subdivisions") << "AdministrativeGrid";
    }
    // On the Unique Calllist and Administrative grids, a double click leaves the window open and
    // the fields untouched.
    void doubleClickElsewhereDoesNothing()
    {
        QFETCH(QString, gridName);
        const QStringList before{"", "", "", ""};
        setContestFields(before);
        showWindow();
        QTableView *g = grid(gridName);
        w->RzPageControl1->setCurrentWidget(g->parentWidget());
        doubleClickRow(g, 0);
        QVERIFY(w->isVisible());
        QCOMPARE(contestFields(), before);
    }

    // The menu shows the window on whichever tab was last current, while showCountryTab always
    // switches to Country.
    void theMenuKeepsTheTabTheButtonShowsCountry()
    {
        QAction *menu = forms->Form1->DXCCandPrefixList1;
        menu->trigger();
        w->RzPageControl1->setCurrentWidget(w->TabSheet1);
        w->close();
        QVERIFY(!w->isVisible());

        menu->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(w->RzPageControl1->currentWidget(), w->TabSheet1);
        w->close();

        w->showCountryTab();
        QVERIFY(w->isVisible());
        QCOMPARE(w->RzPageControl1->currentWidget(), w->TabSheet3);
    }

    // Typing a call into Form1's Edit1 moves each grid's current row to the lookup's cursor for
    // that table and selects the row.
    void gridsFollowTheLookup()
    {
        showWindow();
        TForm1 *f = forms->Form1;
        f->Edit1->setText("DL1ABC");
        QCOMPARE(forms->contest->lookup().value(PrefixTable::Country, w->CountryGrid->currentIndex().row(), "ARRLPrefix"),
                 QString("DL"));
        for (PrefixTable t : kPrefixTables) {
            // Maps each table of kPrefixTables to its grid; any table other than Country or
            // Subdivision goes to UniqueCallsGrid.
            const QTableView *g = t == PrefixTable::Country ? w->CountryGrid
                : t == PrefixTable::Subdivision             ? w->AdministrativeGrid
                                                            : w->UniqueCallsGrid;
            QCOMPARE(g->currentIndex().row(), forms->contest->lookup().cursor(t));
            QVERIFY(g->selectionModel()->isRowSelected(g->currentIndex().row(), {}));
        }

        // Hidden, the grids stay; shown again, they catch up with the lookups made meanwhile.
        w->close();
        const int germany = w->CountryGrid->currentIndex().row();
        // A lookup made while the window is closed leaves the grid's row where it was.
        f->Edit1->setText("F5ABC");
        QCOMPARE(w->CountryGrid->currentIndex().row(), germany);
        showWindow();
        QCOMPARE(w->CountryGrid->currentIndex().row(), forms->contest->lookup().cursor(PrefixTable::Country));
        QCOMPARE(forms->contest->lookup().value(PrefixTable::Country, w->CountryGrid->currentIndex().row(), "ARRLPrefix"),
                 QString("F"));
    }
};

// QTEST_MAIN builds a full application, which the widgets need.
QTEST_MAIN(DXCCWindowTest)
#include "tst_DXCCWindow.moc"

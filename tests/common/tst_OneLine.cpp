/*
 * Checks that oneline::flatten turns every line break into a single space: LF, CR, CR LF taken
 * together, vertical tab, form feed, NEL, and the Unicode line and paragraph separators. Tabs and
 * blanks stay as they are.
 */
#include "OneLine.h"

#include <QTest>

class OneLineTest : public QObject {
    Q_OBJECT
private slots:
    void flatten_data();
    void flatten();
};

void OneLineTest::flatten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("no break") << "UA1XYZ 599" << "UA1XYZ 599";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("LF") << "a\nb" << "a b";
    QTest::newRow("CR") << "a\rb" << "a b";
    QTest::newRow("CR LF is one break") << "a\r\nb" << "a b";
    // A CR that follows an LF starts a new break, so LF CR gives two spaces.
    QTest::newRow("LF CR is two") << "a\n\rb" << "a  b";
    QTest::newRow("two CR LF") << "a\r\n\r\nb" << "a  b";
    QTest::newRow("vertical tab") << "a\vb" << "a b";
    QTest::newRow("form feed") << "a\fb" << "a b";
    QTest::newRow("next line (NEL)") << QStringLiteral("a\u0085b") << "a b";
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a b";
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a b";
    // Breaks at either end become spaces too; nothing is trimmed.
    QTest::newRow("break at either end") << "\r\nUA1XYZ\n" << " UA1XYZ ";
    QTest::newRow("tab and blanks stay") << "a\t b" << "a\t b";
    QTest::newRow("Cyrillic and a break") << QString::fromUtf8("Иван\r\nПетров") << QString::fromUtf8("Иван Петров");
}

void OneLineTest::flatten()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(oneline::flatten(text), line);
}

QTEST_GUILESS_MAIN(OneLineTest)
#include "tst_OneLine.moc"

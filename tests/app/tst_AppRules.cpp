// The main window's rules that need no window: the Latin keyboard mapping, the oblast
// fill and its list, the search grid's highlight, and the checks of a contact's fields.
#include "ContactFields.h"
#include "KeyboardLatin.h"
#include "OblastFill.h"
#include "SearchHighlight.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets the data columns carry std::optional<QString>: an empty optional is the expected answer
// where the oblast field is to be left as it is, which differs from an empty string.
Q_DECLARE_METATYPE(std::optional<QString>)

class AppRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each typed text has two expected results, one for an ordinary field and one for a callsign
    // field; they differ only where "." becomes "/" in the callsign field.
    void latinUpper_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownInACallField");
        QTest::newRow("latin lower") << "ua1xyz" << "UA1XYZ" << "UA1XYZ";
        QTest::newRow("russian layout upper") << "ГФ1ЧНЯ" << "UA1XYZ" << "UA1XYZ";
        QTest::newRow("russian layout lower") << "гф1чня" << "UA1XYZ" << "UA1XYZ";
        // The Russian letters are typed in the order of the keys, row by row, so the expected text
        // is the Latin keyboard read the same way.
        QTest::newRow("every key") << "йцукенгшщзфывапролдячсмить" << "QWERTYUIOPASDFGHJKLZXCVBNM"
                                   << "QWERTYUIOPASDFGHJKLZXCVBNM";
        QTest::newRow("digits, slash, others kept") << "dl/ua1xyz 5'" << "DL/UA1XYZ 5'" << "DL/UA1XYZ 5'";
        // The "/" key of the US layout gives "." on the Russian one.
        QTest::newRow("russian layout portable") << "гф3ффф.з" << "UA3AAA.P" << "UA3AAA/P";
        // Letters on no key pass through unchanged and are not even upper-cased.
        QTest::newRow("non-key letters kept") << "ёé" << "ёé" << "ёé";
    }
    void latinUpper()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, shownInACallField);
        QCOMPARE(keyboardlatin::toLatinUpper(typed), shown);
        // The same text is checked twice, first with the default field and then with
        // Field::Callsign.
        QCOMPARE(keyboardlatin::toLatinUpper(typed, keyboardlatin::Field::Callsign), shownInACallField);
    }

    void oblastFill_data()
    {
        QTest::addColumn<QString>("dxcc");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<std::optional<QString>>("number");
        const std::optional<QString> unchanged;
        // "UA1A" is a four-character prefix and takes its code "SP" from the line "UA1A SP".
        QTest::newRow("four-character prefix") << "UA1" << "UA1A" << std::optional<QString>("SP");
        QTest::newRow("two lines: the later wins") << "UA9" << "UA9Y" << std::optional<QString>("AL");
        QTest::newRow("kaliningrad") << "UA2" << "UA2" << std::optional<QString>("KA");
        // A three-character prefix other than UA2 gives an empty code rather than an empty
        // optional.
        QTest::newRow("three characters, not UA2") << "UA1" << "UA1" << std::optional<QString>("");
        QTest::newRow("prefix in no line") << "UA9" << "UA9Q" << unchanged;
        QTest::newRow("not russian") << "DL" << "DL" << unchanged;
        // The dxcc " ua1 " is trimmed and upper-cased to "UA1" before it is compared, so it finds
        // "SP" like the first row.
        QTest::newRow("dxcc trimmed, upper-cased") << " ua1 " << "UA1A" << std::optional<QString>("SP");
    }
    void oblastFill()
    {
        QFETCH(QString, dxcc);
        QFETCH(QString, prefix);
        QFETCH(std::optional<QString>, number);
        const QStringList list{"UA1A SP", "UA9Y AL first", "UA9Y AL", "UA2A MA", "UA2 KA"};
        QStringList twoLines = list;
        // After this replacement, "UA9Y GA" comes before "UA9Y AL", and the expected "AL" shows
        // that the later line wins. Only twoLines is passed to numberFor.
        twoLines[1] = "UA9Y GA";
        QCOMPARE(oblastfill::numberFor(dxcc, prefix, twoLines), number);
    }

    // nextNumber gets the field's text, whether the fill itself wrote it, and the looked-up code.
    // An empty result means the field stays as it is.
    void fillStep_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("ownFill");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("next");
        const std::optional<QString> none;
        const std::optional<QString> sp("SP"), ka("KA"), empty("");
        QTest::newRow("empty field filled") << "" << false << sp << sp;
        // A number the operator typed is never replaced, even by an empty code.
        QTest::newRow("typed number kept") << "12" << false << sp << none;
        QTest::newRow("typed number not emptied by a short prefix") << "12" << false << empty << none;
        QTest::newRow("own fill replaced") << "SP" << true << ka << ka;
        // A value the fill wrote itself is emptied when the lookup gives no code, and also when it
        // gives an empty one.
        QTest::newRow("own fill emptied: call not russian") << "SP" << true << none << empty;
        QTest::newRow("own fill emptied: prefix not in the list") << "SP" << true << empty << empty;
        QTest::newRow("own fill, same code") << "SP" << true << sp << sp;
        QTest::newRow("empty field, nothing to fill") << "" << false << none << none;
        // On an empty field, an empty code gives no change at all.
        QTest::newRow("empty field, short prefix") << "" << false << empty << none;
    }
    void fillStep()
    {
        QFETCH(QString, current);
        QFETCH(bool, ownFill);
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, next);
        QCOMPARE(oblastfill::nextNumber(current, ownFill, code), next);
    }

    // readOblastList returns the usable lines and a list of problem texts. Blank lines are
    // skipped, a trailing CR is dropped, a tab works as the separator, and text after the code is
    // kept.
    void oblastList_data()
    {
        QTest::addColumn<QByteArray>("content");   // "(missing)": no file; "(folder)": a folder
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("named");    // a text each problem holds, in order
        QTest::newRow("sound, blank lines passed over")
            << QByteArray("UA1A SP\n\nUA2 KA comment\r\nUA9Y\tAL\n") << QStringList{"UA1A SP", "UA2 KA comment", "UA9Y\tAL"}
            << QStringList{};
        QTest::newRow("missing") << QByteArray("(missing)") << QStringList{} << QStringList{"is missing"};
        QTest::newRow("a folder") << QByteArray("(folder)") << QStringList{} << QStringList{"Cannot read"};
        QTest::newRow("cut in the code, prefix too short, no separator")
            << QByteArray("UA1A SP\nUA1B S\nUA1 SP\nUA1CSP\nUA1D sp\nUA1E SP\n") << QStringList{"UA1A SP", "UA1E SP"}
            << QStringList{"line 2: \"UA1B S\"", "line 3:", "line 4:", "line 5:", "Write the list again"};
        QByteArray garbage;
        for (int i = 0; i < 9; ++i)
            garbage += "x\n";
        // Only five damaged lines are named; the other 9 - 5 = 4 are counted as "4 more lines".
        QTest::newRow("many damaged lines: five named")
            << garbage << QStringList{}
            << QStringList{"line 1:", "line 2:", "line 3:", "line 4:", "line 5:", "4 more lines", "Write the list"};
    }
    void oblastList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString path = dir.filePath("Russia.dom");
        // The content column holds two markers that stand for no file at all and for a folder in
        // the file's place.
        if (content == "(folder)") {
            QVERIFY(QDir(dir.path()).mkdir("Russia.dom"));
        } else if (content != "(missing)") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const oblastfill::OblastList list = oblastfill::readOblastList(path);
        QCOMPARE(list.lines, lines);
        QCOMPARE(list.problems.size(), named.size());
        for (int i = 0; i < named.size(); ++i) {
            QVERIFY2(list.problems[i].contains(named[i]), qPrintable(list.problems[i]));
            // Every problem except one starting with "The fill" must name the file's path in
            // native separators.
            if (!list.problems[i].startsWith("The fill"))
                QVERIFY2(list.problems[i].contains(QDir::toNativeSeparators(path)), qPrintable(list.problems[i]));
        }
    }

    void contactFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // A time must be exactly two ASCII digits, a colon and two ASCII digits, with the hour
        // from 00 to 23 and the minute from 00 to 59. A trailing blank or non-ASCII digits are
        // rejected.
        QTest::newRow("midnight") << "time" << "00:00" << true;
        QTest::newRow("last minute") << "time" << "23:59" << true;
        QTest::newRow("hour 24") << "time" << "24:00" << false;
        QTest::newRow("hour 25, minute 99") << "time" << "25:99" << false;
        QTest::newRow("minute 60") << "time" << "12:60" << false;
        QTest::newRow("one digit") << "time" << "1:05" << false;
        QTest::newRow("no colon") << "time" << "1205" << false;
        QTest::newRow("blank after") << "time" << "12:05 " << false;
        QTest::newRow("Arabic-Indic digits") << "time" << QString::fromUtf8("١٢:٠٥") << false;
        QTest::newRow("band 1.8") << "band" << "1.8" << true;
        QTest::newRow("band 7") << "band" << "7" << true;
        QTest::newRow("band 28") << "band" << "28" << true;
        QTest::newRow("band 99") << "band" << "99" << false;
        // A band must be written exactly as in the accepted list, so "7.0" fails even though "7"
        // passes.
        QTest::newRow("band 7.0") << "band" << "7.0" << false;
        QTest::newRow("band empty") << "band" << "" << false;
        QTest::newRow("mode QPSK250") << "mode" << "QPSK250" << true;
        QTest::newRow("mode MFSK16") << "mode" << "MFSK16" << true;
        QTest::newRow("mode lower case") << "mode" << "cw" << false;
        QTest::newRow("mode 25:99") << "mode" << "25:99" << false;
    }
    void contactFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Any field that is neither "time" nor "band" goes to modeProblem.
        const QString problem = field == "time" ? contactfields::timeProblem(text)
            : field == "band"                    ? contactfields::bandProblem(text)
                                                 : contactfields::modeProblem(text);
        // An empty problem means the text was accepted. A rejection message starts with the text
        // in quotes, for example "\"24:00\"".
        QCOMPARE(problem.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(problem.startsWith("\"" + text + "\""), qPrintable(problem));
    }

    void highlight_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QColor>("colour");
        // colourFor colours only the call1 and call2 columns. call1 equal to the heard call is
        // red; a match with the worked call is blue and wins over the heard test.
        QTest::newRow("call1 = heard") << "call1" << "UA1AAA" << "UA1AAA" << "" << QColor(Qt::red);
        QTest::newRow("call2 = heard") << "call2" << "UA1AAA" << "UA1AAA" << "" << QColor(Qt::blue);
        QTest::newRow("call1 = worked") << "call1" << "UA2BBB" << "UA1AAA" << "UA2BBB" << QColor(Qt::blue);
        QTest::newRow("call1 = both: the later test") << "call1" << "UA1AAA" << "UA1AAA" << "UA1AAA" << QColor(Qt::blue);
        QTest::newRow("cell trimmed") << "call1" << " UA1AAA " << "UA1AAA" << "X" << QColor(Qt::red);
        QTest::newRow("other column") << "nr1" << "UA1AAA" << "UA1AAA" << "" << QColor();
        // Empty texts never match each other, so an empty cell gets an invalid QColor.
        QTest::newRow("both fields empty") << "call1" << "" << "" << "" << QColor();
        // The cell is trimmed but not upper-cased, so the comparison is case-sensitive.
        QTest::newRow("case counts") << "call1" << "ua1aaa" << "UA1AAA" << "X" << QColor();
    }
    void highlight()
    {
        QFETCH(QString, field);
        QFETCH(QString, cell);
        QFETCH(QString, heard);
        QFETCH(QString, worked);
        QFETCH(QColor, colour);
        QCOMPARE(searchhighlight::colourFor(field, cell, heard, worked), colour);
    }
};

// The rules are tested as plain functions, without a GUI application object.
QTEST_GUILESS_MAIN(AppRulesTest)
#include "tst_AppRules.moc"

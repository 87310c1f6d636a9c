// The columns of a QSO line and the header lines of a Cabrillo file.
#include "CabrilloFormat.h"
#include "CabrilloHeader.h"
#include "ExportError.h"
#include "LogDate.h"

#include <QTest>

// Registering QsoRecord and cabrillo::Header lets them serve as data-table columns in qsoLine_data
// and headerLines_data, because QFETCH needs a metatype for every column type.
Q_DECLARE_METATYPE(QsoRecord)
Q_DECLARE_METATYPE(cabrillo::Header)

namespace {

// Builds a contact on 2008-09-23 at 07:11, band 28, mode CW, so every qsoLine row starts "QSO:
// 28000 CW 2008-09-23 0711" and only the six call, report and exchange fields vary.
QsoRecord contact(const QString &call1, const QString &rst1, const QString &nr1, const QString &call2,
                  const QString &rst2, const QString &nr2)
{
    QsoRecord r;
    // The date goes through logdate::toText, the form the log itself stores, so DateToCabrillo
    // sees what a real record holds.
    r.data = logdate::toText(QDate(2008, 9, 23));
    r.time = QStringLiteral("07:11");
    r.QSOBand = QStringLiteral("28");
    r.mode = QStringLiteral("CW");
    r.call1 = call1;
    r.rst1 = rst1;
    r.nr1 = nr1;
    r.call2 = call2;
    r.rst2 = rst2;
    r.nr2 = nr2;
    return r;
}

} // namespace

class CabrilloFormatTest : public QObject {
    Q_OBJECT
private slots:
    void bandToFreq_data();
    void bandToFreq();
    void badBand_data();
    void badBand();
    void modeToCabrillo_data();
    void modeToCabrillo();
    void dateToCabrillo_data();
    void dateToCabrillo();
    void badDate();
    void timeToHHMM_data();
    void timeToHHMM();
    void padToWidth_data();
    void padToWidth();
    void qsoLine_data();
    void qsoLine();
    void bandFailsBeforeDate();
    void headerLines_data();
    void headerLines();
    void setHeaderValue_data();
    void setHeaderValue();
};

void CabrilloFormatTest::bandToFreq_data()
{
    // The frequency is the band in MHz times 1000. The expected values give 1.8, 3.5 and 7 a
    // leading blank while 8 and the two-digit bands have none, and blanks around the band text are
    // ignored.
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("freq");
    QTest::newRow("1.8") << "1.8" << " 1800";
    QTest::newRow("3.5") << "3.5" << " 3500";
    QTest::newRow("7") << "7" << " 7000";
    QTest::newRow("edit dialog's \" 7\"") << " 7" << " 7000";
    QTest::newRow("trailing blank") << "14 " << "14000";
    QTest::newRow("14") << "14" << "14000";
    QTest::newRow("21") << "21" << "21000";
    QTest::newRow("28") << "28" << "28000";
    // 7.0305 MHz gives 7030.5 kHz: the fraction is kept, not rounded, and the leading blank still
    // comes first.
    QTest::newRow("fraction of a kHz") << "7.0305" << " 7030.5";
    // With the 7.0305 row, this shows the leading blank is not padding to a fixed width: "8000"
    // has four characters and no blank, while " 7030.5" has seven.
    QTest::newRow("8 MHz has no blank") << "8" << "8000";
}

void CabrilloFormatTest::bandToFreq()
{
    QFETCH(QString, band);
    QFETCH(QString, freq);
    QCOMPARE(cabrillo::BandToFreq(band), freq);
}

void CabrilloFormatTest::badBand_data()
{
    QTest::addColumn<QString>("band");
    // Each row must throw ConversionError: no number at all, a unit suffix, a decimal comma where
    // a point is expected, and a non-finite value.
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "40M";
    QTest::newRow("comma as separator") << "3,5";
    QTest::newRow("infinity") << "inf";
}

void CabrilloFormatTest::badBand()
{
    QFETCH(QString, band);
    QVERIFY_THROWS_EXCEPTION(ConversionError, cabrillo::BandToFreq(band));
}

void CabrilloFormatTest::modeToCabrillo_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("code");
    // Only exact upper-case names map to their codes: SSB to PH, RTTY to RY, the three BPSK rates
    // to PS, PM and PO. Anything else, including lower-case cw and the empty string, falls back to
    // DG.
    QTest::newRow("CW") << "CW" << "CW";
    QTest::newRow("SSB") << "SSB" << "PH";
    QTest::newRow("RTTY") << "RTTY" << "RY";
    QTest::newRow("BPSK31") << "BPSK31" << "PS";
    QTest::newRow("BPSK63") << "BPSK63" << "PM";
    QTest::newRow("BPSK125") << "BPSK125" << "PO";
    QTest::newRow("QPSK31 is digital") << "QPSK31" << "DG";
    QTest::newRow("MFSK16 is digital") << "MFSK16" << "DG";
    QTest::newRow("decoder's name") << "BPSK250" << "DG";
    QTest::newRow("case counts") << "cw" << "DG";
    QTest::newRow("empty") << "" << "DG";
}

void CabrilloFormatTest::modeToCabrillo()
{
    QFETCH(QString, mode);
    QFETCH(QString, code);
    QCOMPARE(cabrillo::ModeToCabrillo(mode), code);
}

void CabrilloFormatTest::dateToCabrillo_data()
{
    QTest::addColumn<QString>("locale");   // empty: under each of C, en_US, de_DE and ru_RU
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("cabrillo");
    // Rows with an empty locale must give the same answer under all four locales, so these forms
    // must not depend on QLocale's default.
    QTest::newRow("the log's own form") << "" << logdate::toText(QDate(2008, 9, 23)) << "2008-09-23";
    // A trailing time part is dropped, and only the date reaches the YYYY-MM-DD output.
    QTest::newRow("with a time part") << "" << "2008-09-03 00:00:00" << "2008-09-03";
    QTest::newRow("ISO") << "" << "2024-01-05" << "2024-01-05";
    QTest::newRow("day.month.year") << "" << "05.01.2024" << "2024-01-05";
    // Older logs: the locale's short date with a four-digit year.
    QTest::newRow("written before under C") << "C" << "23 Sep 2008" << "2008-09-23";
    // Each of these rows runs only under the named locale, the one whose short date form it uses.
    QTest::newRow("written before under en_US") << "en_US" << "9/23/2008" << "2008-09-23";
    QTest::newRow("written before under de_DE") << "de_DE" << "23.09.2008" << "2008-09-23";
}

void CabrilloFormatTest::dateToCabrillo()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, cabrillo);
    // An empty locale column expands to four locales, so a date form passes only if DateToCabrillo
    // gives the same result under each one.
    const QStringList locales = locale.isEmpty() ? QStringList{"C", "en_US", "de_DE", "ru_RU"} : QStringList{locale};
    for (const QString &name : locales) {
        // QLocale::setDefault affects every QLocale built afterwards in the process, which is how
        // the locale reaches DateToCabrillo.
        QLocale::setDefault(QLocale(name));
        QCOMPARE(cabrillo::DateToCabrillo(date), cabrillo);
    }
    // Putting the system locale back keeps later rows and tests from running under the last locale
    // of the loop.
    QLocale::setDefault(QLocale::system());
}

void CabrilloFormatTest::badDate()
{
    // Empty text, a word, and 31 February all throw ConversionError; the last has the right shape
    // but is no real day.
    for (const char *text : {"", "yesterday", "31.02.2008"})
        QVERIFY_THROWS_EXCEPTION(ConversionError, cabrillo::DateToCabrillo(QString::fromLatin1(text)));
}

void CabrilloFormatTest::timeToHHMM_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("hhmm");
    // TimeToHHMM removes the character at index 2 and keeps the rest, so "07:11" becomes "0711".
    // "7:11" loses its first '1' and becomes "7:1", and strings of two characters or fewer pass
    // through unchanged.
    QTest::newRow("hh:nn") << "07:11" << "0711";
    QTest::newRow("not checked: the third character goes") << "7:11" << "7:1";
    QTest::newRow("two characters") << "07" << "07";
    QTest::newRow("empty") << "" << "";
}

void CabrilloFormatTest::timeToHHMM()
{
    QFETCH(QString, time);
    QFETCH(QString, hhmm);
    QCOMPARE(cabrillo::TimeToHHMM(time), hhmm);
}

void CabrilloFormatTest::padToWidth_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");
    // PadToWidth appends blanks up to the width and never shortens: "599" at width 6 gets three
    // blanks, and a seven-character value at width 6 comes back whole.
    QTest::newRow("shorter") << "599" << 6 << "599   ";
    QTest::newRow("as long") << "599" << 3 << "599";
    QTest::newRow("longer, not cut") << "1234567" << 6 << "1234567";
    QTest::newRow("empty") << "" << 3 << "   ";
    // Width is counted in QChars, so six Cyrillic letters at width 8 get exactly two blanks,
    // whatever their UTF-8 byte length.
    QTest::newRow("Cyrillic counts characters") << QString::fromUtf8("УА1ХУЗ") << 8 << QString::fromUtf8("УА1ХУЗ  ");
}

void CabrilloFormatTest::padToWidth()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(cabrillo::PadToWidth(value, width), padded);
}

void CabrilloFormatTest::qsoLine_data()
{
    QTest::addColumn<QsoRecord>("record");
    QTest::addColumn<QString>("line");
    // The line is "QSO:" followed by frequency, mode, date and time. Then come the sent call
    // padded to 13, the report to 3 and the exchange to 6, and the same three for the worked
    // station. Every field but the last is followed by one blank, so UA1XYZ (6 characters) gets 7
    // pad blanks plus the separator: 8 blanks before 599.
    QTest::newRow("the template's example")
        << contact("UA1XYZ", "599", "001", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 UA1XYZ        599 001    UA2XYZ        599 001   ";
    // A 13-character call fills its column exactly, leaving only the separator before the report.
    QTest::newRow("call of 13 is followed by one blank")
        << contact("AAAAAAAAA1AAA", "599", "001", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 AAAAAAAAA1AAA 599 001    UA2XYZ        599 001   ";
    // A 14-character call overflows its column, so padding adds nothing, but the separator still
    // keeps one blank before the report.
    QTest::newRow("call of 14 keeps a blank before its report")
        << contact("AAAAAAAAA1AAAA", "599", "001", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 AAAAAAAAA1AAAA 599 001    UA2XYZ        599 001   ";
    // When every field is too long nothing is cut; each field is written whole with a single blank
    // between fields, and the columns shift right.
    QTest::newRow("every field longer than its column")
        << contact("VERYLONGCALL1AB", "5999", "1234567", "ANOTHERLONGCALL", "5999", "MOSCOW-CITY")
        << "QSO: 28000 CW 2008-09-23 0711 VERYLONGCALL1AB 5999 1234567 ANOTHERLONGCALL 5999 MOSCOW-CITY";
    // A one-character report is padded to three, so "5" is followed by two pad blanks and the
    // separator.
    QTest::newRow("report of one character")
        << contact("UA1XYZ", "5", "001", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 UA1XYZ        5   001    UA2XYZ        599 001   ";
    QTest::newRow("long exchange shifts the rest")
        << contact("UA1XYZ", "599", "1234567", "UA2XYZ", "599", "MOSCOW-CITY")
        << "QSO: 28000 CW 2008-09-23 0711 UA1XYZ        599 1234567 UA2XYZ        599 MOSCOW-CITY";
    // Empty fields still take their full widths, so the line ends in the blanks of the 13, 3 and 6
    // wide columns and their separators.
    QTest::newRow("empty worked station")
        << contact("UA1XYZ", "599", "001", "", "", "")
        << "QSO: 28000 CW 2008-09-23 0711 UA1XYZ        599 001                            ";
    // Each \r\n pair, lone \n or lone \r becomes one blank before padding. "UA1\r\nXYZ" turns into
    // the seven-character "UA1 XYZ", and the record stays on one line.
    QTest::newRow("line breaks become blanks")
        << contact("UA1\r\nXYZ", "5\n9", "0\r1", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 UA1 XYZ       5 9 0 1    UA2XYZ        599 001   ";
    // Only line breaks are replaced: quotes and a tab are written as they are, and the tab counts
    // as one character of the exchange's width.
    QTest::newRow("quotes and tabs stay")
        << contact("\"UA1XYZ\"", "599", "0\t1", "UA2XYZ", "599", "001")
        << "QSO: 28000 CW 2008-09-23 0711 \"UA1XYZ\"      599 0\t1    UA2XYZ        599 001   ";
    QTest::newRow("Cyrillic call keeps its columns")
        << contact(QString::fromUtf8("УА1ХУЗ"), "599", "001", "UA2XYZ", "599", "001")
        << QString::fromUtf8("QSO: 28000 CW 2008-09-23 0711 УА1ХУЗ        599 001    UA2XYZ        599 001   ");
    // This row starts from the usual contact and changes band, mode and time: " 7" gives " 7000",
    // SSB gives PH and 23:59 gives 2359.
    QsoRecord low = contact("UA1XYZ", "599", "001", "UA2XYZ", "599", "001");
    low.QSOBand = QStringLiteral(" 7");
    low.mode = QStringLiteral("SSB");
    low.time = QStringLiteral("23:59");
    QTest::newRow("low band, phone")
        << low << "QSO:  7000 PH 2008-09-23 2359 UA1XYZ        599 001    UA2XYZ        599 001   ";
}

void CabrilloFormatTest::qsoLine()
{
    QFETCH(QsoRecord, record);
    QFETCH(QString, line);
    const QString got = cabrillo::qsoLine(record);
    QCOMPARE(got, line);
}

void CabrilloFormatTest::bandFailsBeforeDate()
{
    QsoRecord r = contact("UA1XYZ", "599", "001", "UA2XYZ", "599", "001");
    // Band and date are both invalid here. The error must name the band, so qsoLine converts the
    // band before the date and stops at the first failure.
    r.QSOBand = QStringLiteral("x");
    r.data = QStringLiteral("y");
    try {
        cabrillo::qsoLine(r);
        QFAIL("no error");
    } catch (const ConversionError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("band")), e.what());
    }
}

void CabrilloFormatTest::headerLines_data()
{
    QTest::addColumn<cabrillo::Header>("header");
    QTest::addColumn<QStringList>("lines");

    // A default Header. LOCATION is absent and empty tags still end in ": ". In every row here the
    // transmitter category is SWL and there are exactly four ADDRESS lines.
    const QStringList fresh{
        "START-OF-LOG: 3.0", "CONTEST: ", "CALLSIGN: ", "CATEGORY-OPERATOR: ", "CATEGORY-BAND: ",
        "CATEGORY-MODE: ", "CATEGORY-TRANSMITTER: SWL", "CLAIMED-SCORE: 0", "CREATED-BY: ORVO log v1.0",
        "EMAIL: ", "NAME: ", "ADDRESS: ", "ADDRESS: ", "ADDRESS: ", "ADDRESS: ", "SOAPBOX: ",
    };
    QTest::newRow("new header: no LOCATION, empty tags keep their blank") << cabrillo::Header{} << fresh;

    cabrillo::Header full;
    full.contest = "RDXC";
    // The callsign is trimmed of blanks and tabs and upper-cased; the other values are written as
    // given.
    full.callsign = " r1-123\t";
    full.categoryOperator = "SINGLE-OP";
    full.categoryBand = "40M";
    full.categoryMode = "CW";
    full.claimedScore = "123";
    // A non-empty location adds a LOCATION line right after CLAIMED-SCORE, at index 8, and every
    // later line moves down by one.
    full.location = "RU";
    full.email = "op@example.org";
    full.name = "Ivan";
    // Two address lines fill the first two ADDRESS tags, and the remaining two are written empty.
    full.address = QStringList{"Nevsky 1", "St Petersburg"};
    full.soapbox = "73";
    QTest::newRow("filled, two address lines, callsign in capitals")
        << full
        << QStringList{"START-OF-LOG: 3.0", "CONTEST: RDXC", "CALLSIGN: R1-123", "CATEGORY-OPERATOR: SINGLE-OP",
                       "CATEGORY-BAND: 40M", "CATEGORY-MODE: CW", "CATEGORY-TRANSMITTER: SWL", "CLAIMED-SCORE: 123",
                       "LOCATION: RU", "CREATED-BY: ORVO log v1.0", "EMAIL: op@example.org", "NAME: Ivan",
                       "ADDRESS: Nevsky 1", "ADDRESS: St Petersburg", "ADDRESS: ", "ADDRESS: ", "SOAPBOX: 73"};

    cabrillo::Header six;
    six.address = QStringList{"1", "2", "3", "4", "5", "6"};
    // With six address lines only the first four are written. They replace indices 11 to 14 of the
    // fresh list, which has no LOCATION line.
    QStringList sixLines = fresh;
    for (int i = 0; i < 4; ++i)
        sixLines[11 + i] = "ADDRESS: " + QString::number(i + 1);
    QTest::newRow("six address lines: four written") << six << sixLines;

    cabrillo::Header broken;
    // The embedded \r\n becomes one blank, so the second CONTEST tag cannot start a header line of
    // its own; the soapbox "a\nb\rc" becomes "a b c".
    broken.contest = "RDXC\r\nCONTEST: fake";
    broken.soapbox = "a\nb\rc";
    // A location of one blank is not treated as empty: its line is written, with two blanks after
    // the colon.
    broken.location = " ";
    QStringList brokenLines = fresh;
    brokenLines[1] = "CONTEST: RDXC CONTEST: fake";
    brokenLines.insert(8, "LOCATION:  ");
    brokenLines.last() = "SOAPBOX: a b c";
    QTest::newRow("line breaks become blanks; a blank LOCATION is written") << broken << brokenLines;
}

void CabrilloFormatTest::headerLines()
{
    QFETCH(cabrillo::Header, header);
    QFETCH(QStringList, lines);
    QCOMPARE(cabrillo::headerLines(header), lines);
}

void CabrilloFormatTest::setHeaderValue_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("line");   // index into headerLines, LOCATION being set
    // Known tags are the header tags spelled exactly in upper case without a colon. ADDRESS needs
    // its number, as in ADDRESS3, and START-OF-LOG is not settable.
    QTest::newRow("CONTEST") << "CONTEST" << true << 1;
    QTest::newRow("CATEGORY-OPERATOR") << "CATEGORY-OPERATOR" << true << 3;
    QTest::newRow("CLAIMED-SCORE") << "CLAIMED-SCORE" << true << 7;
    QTest::newRow("LOCATION") << "LOCATION" << true << 8;
    // With LOCATION at index 8 the ADDRESS lines sit at indices 12 to 15, so ADDRESS3 is at index
    // 14.
    QTest::newRow("ADDRESS3") << "ADDRESS3" << true << 14;
    QTest::newRow("SOAPBOX") << "SOAPBOX" << true << 16;
    QTest::newRow("plain ADDRESS is no tag") << "ADDRESS" << false << -1;
    QTest::newRow("with its colon") << "CONTEST:" << false << -1;
    QTest::newRow("lower case") << "contest" << false << -1;
    QTest::newRow("START-OF-LOG") << "START-OF-LOG" << false << -1;
}

void CabrilloFormatTest::setHeaderValue()
{
    QFETCH(QString, tag);
    QFETCH(bool, known);
    QFETCH(int, line);
    cabrillo::Header h;
    // Setting a location puts a LOCATION line into the output, so the expected indices hold for
    // every row.
    h.location = QStringLiteral("L");
    // setHeaderValue returns whether the tag was known. A known tag's line must then end with the
    // value, and an unknown tag must leave VALUE out of every line.
    QCOMPARE(cabrillo::setHeaderValue(h, tag, QStringLiteral("VALUE")), known);
    if (known)
        QVERIFY2(cabrillo::headerLines(h)[line].endsWith(QStringLiteral(": VALUE")),
                 qPrintable(cabrillo::headerLines(h)[line]));
    else
        QVERIFY(!cabrillo::headerLines(h).join('\n').contains(QStringLiteral("VALUE")));
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(CabrilloFormatTest)
#include "tst_CabrilloFormat.moc"

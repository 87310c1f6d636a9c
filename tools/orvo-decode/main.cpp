// orvo-decode: decodes a recording with the receive engine and prints the text.
//   orvo-decode FILE --mode bpsk --speed 31.25 [--carrier HZ] [--afc on|off] [--filter N] [--readouts]
//   orvo-decode --all FILE      every PSK signal of the recording, one block each
#include "Receiver.h"
#include "SignalBrowser.h"
#include "SignalSpan.h"
#include "Spectrum.h"
#include "WaveReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <variant>

namespace {

// Number of samples asked of the reader per read, in the spectrum pass as well as the decoding
// passes.
constexpr std::size_t kChunk = 8192;

int usageError(const QString &message)
{
    std::fprintf(stderr, "orvo-decode: %s\nTry 'orvo-decode --help'.\n", qPrintable(message));
    // Status 2 marks a command-line mistake; a recording that cannot be read gives 1 in main().
    return 2;
}

// The recording's strongest signal between 200 and 3000 Hz, from its mean spectrum.
bool findStrongest(const QString &path, const std::string &mode, double speed, double &carrier, QString &error)
{
    // Reads the whole recording once, only to average its spectrum, and the push callback does
    // nothing. The last read returns false but its samples are still pushed before the loop ends.
    digimode::WaveReader reader;
    if (!reader.open(path, &error))
        return false;
    digimode::Spectrum spectrum;
    std::vector<float> audio;
    while (true) {
        audio.clear();
        const bool more = reader.read(kChunk, audio);
        spectrum.push(audio.data(), audio.size(), [] {});
        if (!more)
            break;
    }
    // Takes the strongest peak between 200 and 3000 Hz, judged at the width the mode takes at the
    // given speed.
    carrier = digimode::strongestSignalHz(spectrum.averagePower(), digimode::Spectrum::binHz(), 200.0, 3000.0,
                                          digimode::signalSpanHz(mode, speed));
    return true;
}

// The receiver hands on a line end as CR and no control character but the erase, which
// printed text cannot take back: it is left out.
void printChar(unsigned char c)
{
    // Other bytes print as the Unicode character of the same value, so 0xE9 comes out as é in
    // UTF-8. Each one is flushed at once, so text appears while decoding runs.
    if (c == 13)
        std::fputc('\n', stdout);
    else if (c != 8)
        std::fputs(QString(QChar(char16_t(c))).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// What the command line asks for, checked.
struct Request {
    QString file;
    std::string mode;
    // Taken from the mode's usual speed unless --speed is given.
    double baud = 0.0;
    bool afc = true;
    int filter = 0;
    std::optional<double> carrier; // none: the strongest signal of the recording
    bool readouts = false;
    bool all = false;
};

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption mode;
    QCommandLineOption speed{QStringLiteral("speed"), QStringLiteral("Speed in baud (default: the mode's usual one)."),
                             QStringLiteral("BAUD")};
    QCommandLineOption carrier{QStringLiteral("carrier"),
                               QStringLiteral("Carrier in Hz (default: the strongest signal of the recording)."),
                               QStringLiteral("HZ")};
    // The "on" and "0" defaults make value() return them when the option is absent, while isSet()
    // stays false; the --all check relies on that.
    QCommandLineOption afc{QStringLiteral("afc"), QStringLiteral("Automatic frequency control, on or off (default on)."),
                           QStringLiteral("on|off"), QStringLiteral("on")};
    QCommandLineOption filter{QStringLiteral("filter"), QStringLiteral("Receive filter 0 (widest) to 3 (narrowest), default 0."),
                              QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption readouts{QStringLiteral("readouts"),
                                QStringLiteral("After the text, print carrier, S/N and clock offset.")};
    QCommandLineOption all{QStringLiteral("all"),
                           QStringLiteral("Find every PSK signal of the recording and print, for each, its carrier "
                                          "in Hz, mode and speed in baud, and its text.")};

    // The mode option's help lists every known mode, so it is built from the names passed in, with
    // bpsk as its default.
    explicit Options(const QStringList &modes)
        : mode(QStringLiteral("mode"), QStringLiteral("Mode: %1.").arg(modes.join(", ")), QStringLiteral("MODE"),
               QStringLiteral("bpsk"))
    {
    }
};

// The names of all modes the engine knows, in the engine's order.
QStringList modeNames()
{
    QStringList modes;
    for (const auto &m : digimode::modeList())
        modes << QString::fromStdString(m.name);
    return modes;
}

// The request, or the text of what is wrong with the command line.
std::variant<Request, QString> readRequest(const QCommandLineParser &parser, const Options &o)
{
    Request r;
    const QStringList files = parser.positionalArguments();
    // Exactly one file is required; none or several give a message, which states the count when
    // there are several.
    if (files.size() != 1)
        return files.isEmpty() ? QStringLiteral("name one recording to decode.")
                               : QStringLiteral("name only one recording, not %1.").arg(files.size());
    r.file = files.first();
    r.mode = parser.value(o.mode).toStdString();
    const digimode::ModeInfo *info = digimode::findMode(r.mode);
    if (!info)
        return QStringLiteral("unknown mode '%1'; choose one of %2.").arg(parser.value(o.mode), modeNames().join(", "));
    // The speed starts at the mode's default and is replaced only by a finite value above 0 and at
    // most 1000.
    r.baud = info->defaultSpeed;
    bool ok = false;
    if (parser.isSet(o.speed)) {
        r.baud = parser.value(o.speed).toDouble(&ok);
        if (!ok || !std::isfinite(r.baud) || r.baud <= 0.0 || r.baud > 1000.0)
            return QStringLiteral("'%1' is no speed in baud (for example 31.25).").arg(parser.value(o.speed));
    }
    if (parser.value(o.afc) != QLatin1String("on") && parser.value(o.afc) != QLatin1String("off"))
        return QStringLiteral("--afc takes on or off, not '%1'.").arg(parser.value(o.afc));
    r.afc = parser.value(o.afc) == QLatin1String("on");
    r.filter = parser.value(o.filter).toInt(&ok);
    if (!ok || r.filter < 0 || r.filter > 3)
        return QStringLiteral("--filter takes 0, 1, 2 or 3, not '%1'.").arg(parser.value(o.filter));
    if (parser.isSet(o.carrier)) {
        const double hz = parser.value(o.carrier).toDouble(&ok);
        // The carrier must lie above 0 and below half the sample rate, the highest frequency the
        // samples can hold.
        if (!ok || !std::isfinite(hz) || hz <= 0.0 || hz >= digimode::kSampleRate / 2.0)
            return QStringLiteral("'%1' is no carrier frequency in Hz (0 to 5512).").arg(parser.value(o.carrier));
        r.carrier = hz;
    }
    r.readouts = parser.isSet(o.readouts);
    r.all = parser.isSet(o.all);
    // --all tunes each signal itself, so any tuning option given explicitly is refused. Defaults
    // are not seen by isSet(), so the plain form passes.
    if (r.all
        && (parser.isSet(o.mode) || parser.isSet(o.speed) || parser.isSet(o.carrier) || parser.isSet(o.afc)
            || parser.isSet(o.filter) || parser.isSet(o.readouts)))
        return QStringLiteral("--all finds and tunes every signal itself; leave out --mode, --speed, --carrier, "
                              "--afc, --filter and --readouts.");
    return r;
}

// Every signal the browser found: its carrier when it last sent a character, its mode and
// text, one block each, by carrier.
bool decodeAll(const Request &r, QString &error)
{
    digimode::WaveReader reader;
    if (!reader.open(r.file, &error))
        return false;
    // One entry per signal id, holding the tuning the signal had at its last character and its
    // text so far.
    struct Heard {
        double carrierHz = 0.0;
        double baud = 0.0;
        bool quadrature = false;
        std::string text;
    };
    std::map<int, Heard> heard;
    digimode::SignalBrowser browser;
    digimode::SignalBrowser::Sinks sinks;
    // (Found again: another mode than first thought, the text is read anew.)
    sinks.found = [&](const digimode::BrowsedSignal &s) { heard[s.id] = {s.carrierHz, s.baud, s.quadrature, {}}; };
    // A character for an id not yet found creates its entry, and a backspace removes the last
    // character, so the stored text is already corrected.
    sinks.character = [&](const digimode::BrowsedSignal &s, unsigned char c) {
        Heard &h = heard[s.id];
        h.carrierHz = s.carrierHz;
        h.baud = s.baud;
        h.quadrature = s.quadrature;
        if (c == 8) {
            if (!h.text.empty())
                h.text.pop_back();
        } else {
            h.text.push_back(char(c));
        }
    };
    browser.setSinks(sinks);

    std::vector<float> audio;
    bool more = true;
    // Every chunk is passed on, the last one included, and then drain() lets the browser hand out
    // what it still holds.
    while (more) {
        audio.clear();
        more = reader.read(kChunk, audio);
        browser.listen(audio.data(), audio.size());
    }
    browser.drain();

    std::vector<Heard> blocks;
    for (const auto &[id, h] : heard)
        blocks.push_back(h);
    // Blocks are printed by rising carrier, each headed like "1500 Hz bpsk 31.25" and followed by
    // its text.
    std::sort(blocks.begin(), blocks.end(), [](const Heard &a, const Heard &b) { return a.carrierHz < b.carrierHz; });
    for (const Heard &h : blocks) {
        std::printf("%ld Hz %s %g\n", std::lround(h.carrierHz), h.quadrature ? "qpsk" : "bpsk", h.baud);
        for (unsigned char c : h.text)
            printChar(c);
        // A text ending in CR has already ended its line; otherwise one newline is added, and a
        // blank line follows each block.
        if (!h.text.empty() && h.text.back() != 13)
            std::fputc('\n', stdout);
        std::fputc('\n', stdout);
    }
    return true;
}

// Decodes the recording onto standard output; false with error set when it cannot be read.
bool decode(const Request &r, QString &error)
{
    if (r.all)
        return decodeAll(r, error);
    // Without --carrier the file is read twice: once to find the strongest signal, then from the
    // start again to decode it.
    double carrierHz = 0.0;
    if (r.carrier)
        carrierHz = *r.carrier;
    else if (!findStrongest(r.file, r.mode, r.baud, carrierHz, error))
        return false;
    digimode::WaveReader reader;
    if (!reader.open(r.file, &error))
        return false;
    digimode::Receiver receiver;
    receiver.setMode(r.mode);
    receiver.demodulator().setSpeed(r.baud);
    receiver.setFilter(r.filter);
    receiver.setAfc(r.afc);
    receiver.demodulator().setCarrier(carrierHz);
    // The readouts are those of the moment the last character came, while the signal
    // was there (at the end of a recording the receiver hears only its fading tail).
    struct Readout {
        double carrier = 0.0, snr = 0.0, ppm = 0.0;
    } readout;
    // Starts at the tuned carrier, so if no character arrives the readouts show that carrier with
    // S/N and clock at 0.
    readout.carrier = carrierHz;
    receiver.setCharSink([&](unsigned char c) {
        printChar(c);
        const digimode::Demodulator &d = receiver.demodulator();
        readout = {d.carrier(), d.signalToNoiseDb(), receiver.clockErrorPpm()};
    });

    std::vector<float> audio;
    bool more = true;
    while (more) {
        audio.clear();
        more = reader.read(kChunk, audio);
        receiver.process(audio.data(), audio.size());
    }
    // drain() makes the receiver hand out what it still holds after the last samples.
    receiver.drain();
    std::fputc('\n', stdout);
    if (r.readouts)
        std::printf("carrier %ld Hz, S/N %ld dB, clock %+ld ppm\n", std::lround(readout.carrier),
                    std::lround(readout.snr), std::lround(readout.ppm));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvo-decode"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Decodes a digital-mode recording (WAV or any sound file, any sample rate) with the "
                       "ORVO receive engine and prints the text on standard output."));
    const Options options(modeNames());
    parser.addOptions({options.help, options.mode, options.speed, options.carrier, options.afc, options.filter,
                       options.readouts, options.all});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The recording to decode."));

    // parse() is used so that a bad option goes through usageError() and gives status 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(options.help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const std::variant<Request, QString> request = readRequest(parser, options);
    if (const QString *wrong = std::get_if<QString>(&request))
        return usageError(*wrong);
    QString error;
    // Status 1 when the recording cannot be read.
    if (!decode(std::get<Request>(request), error)) {
        std::fprintf(stderr, "orvo-decode: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

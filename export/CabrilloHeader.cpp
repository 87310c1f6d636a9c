/*
 * One table of single-value tags, each with a pointer to its Header member, drives three things.
 * headerLines writes the header, setHeaderValue sets a member by its tag name, and
 * headerValueNames lists those names. In both the lines and the names, the numbered address
 * entries are inserted just before SOAPBOX. Tags are recognised by comparing addresses with the
 * tag constants, so the table must refer to those very objects, not to copies.
 */
#include "CabrilloHeader.h"

#include "OneLine.h"
#include "OptionsIni.h"
#include "OptionsKeys.h"

#include <array>

namespace cabrillo {

namespace {

// A reference to a tag constant, so that its address identifies the tag, plus the Header member
// that holds its value.
struct SingleTag {
    const QString &tag;
    QString Header::*value;
};

// The one-value tags in header order; the address lines come between NAME and SOAPBOX.
const std::array<SingleTag, 12> &singleTags()
{
    // Built once on first use.
    static const std::array<SingleTag, 12> tags{{
        {tag::kContest, &Header::contest},
        {tag::kCallsign, &Header::callsign},
        {tag::kCategoryOperator, &Header::categoryOperator},
        {tag::kCategoryBand, &Header::categoryBand},
        {tag::kCategoryMode, &Header::categoryMode},
        {tag::kCategoryTransmitter, &Header::categoryTransmitter},
        {tag::kClaimedScore, &Header::claimedScore},
        {tag::kLocation, &Header::location},
        {tag::kCreatedBy, &Header::createdBy},
        {tag::kEmail, &Header::email},
        {tag::kName, &Header::name},
        {tag::kSoapbox, &Header::soapbox},
    }};
    return tags;
}

QString line(const QString &tag, const QString &value)
{
    // The value is flattened so that one header entry stays on one line.
    return tag + QLatin1Char(' ') + oneline::flatten(value);
}

QString nameOf(const QString &tag)
{
    // A tag's name is the tag text without its last character.
    return tag.chopped(1);
}

QString addressName(int i)
{
    // Numbered from 1: i = 0 gives the address name followed by "1".
    return nameOf(tag::kAddress) + QString::number(i + 1);
}

} // namespace

QString submittedCallsign(const Header &header)
{
    // " ua1xyz " becomes "UA1XYZ".
    return oneline::flatten(header.callsign).trimmed().toUpper();
}

QStringList headerLines(const Header &h)
{
    QStringList lines{kStartOfLog};
    for (const SingleTag &t : singleTags()) {
        if (&t.tag == &tag::kSoapbox)
            for (int i = 0; i < kAddressLines; ++i)
                lines << line(tag::kAddress, i < h.address.size() ? h.address[i] : QString());
        // LOCATION is the only tag left out when empty; an empty value of any other tag still
        // writes its line.
        if (&t.tag == &tag::kLocation && h.location.isEmpty())
            continue;
        // CALLSIGN is written normalised, the same text that names the saved file.
        lines << line(t.tag, &t.tag == &tag::kCallsign ? submittedCallsign(h) : h.*t.value);
    }
    return lines;
}

bool setHeaderValue(Header &header, const QString &tagName, const QString &value)
{
    for (const SingleTag &t : singleTags()) {
        if (nameOf(t.tag) == tagName) {
            header.*t.value = value;
            return true;
        }
    }
    for (int i = 0; i < kAddressLines; ++i) {
        if (addressName(i) == tagName) {
            // Pads the address list so that index i exists: setting the third line on an empty
            // list adds blanks up to kAddressLines first.
            while (header.address.size() < kAddressLines)
                header.address << QString();
            header.address[i] = value;
            return true;
        }
    }
    // An unknown name changes nothing.
    return false;
}

QStringList headerValueNames()
{
    QStringList names;
    for (const SingleTag &t : singleTags()) {
        if (&t.tag == &tag::kSoapbox)
            for (int i = 0; i < kAddressLines; ++i)
                names << addressName(i);
        // LOCATION is always listed, even though headerLines can leave it out.
        names << nameOf(t.tag);
    }
    return names;
}

Header stationFromOptions(const OptionsIni &options)
{
    using namespace optionskeys;
    // Only the station fields come from the settings; every other member keeps its default.
    auto read = [&options](const QString &key) { return options.value(kDirectories, key); };
    Header h;
    h.callsign = read(kCallsign);
    h.email = read(kEmail);
    h.name = read(kName);
    h.location = read(kLocation);
    for (const QString &key : kAddress)
        h.address << read(key);
    h.soapbox = read(kSoapbox);
    return h;
}

} // namespace cabrillo

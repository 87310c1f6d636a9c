#include "Varicode.h"

#include <array>

namespace digimode::varicode {
namespace {

// The 7-bit ASCII alphabet of PSK31.
constexpr std::array<std::string_view, 128> kCodes = {
    "1010101011", "1011011011", "1011101101", "1101110111", "1011101011", "1101011111",
    "1011101111", "1011111101", "1011111111", "11101111",   "11101",      "1101101111",
    "1011011101", "11111",      "1101110101", "1110101011", "1011110111", "1011110101",
    "1110101101", "1110101111", "1101011011", "1101101011", "1101101101", "1101010111",
    "1101111011", "1101111101", "1110110111", "1101010101", "1101011101", "1110111011",
    "1011111011", "1101111111", "1",          "111111111",  "101011111",  "111110101",
    "111011011",  "1011010101", "1010111011", "101111111",  "11111011",   "11110111",
    "101101111",  "111011111",  "1110101",    "110101",     "1010111",    "110101111",
    "10110111",   "10111101",   "11101101",   "11111111",   "101110111",  "101011011",
    "101101011",  "110101101",  "110101011",  "110110111",  "11110101",   "110111101",
    "111101101",  "1010101",    "111010111",  "1010101111", "1010111101", "1111101",
    "11101011",   "10101101",   "10110101",   "1110111",    "11011011",   "11111101",
    "101010101",  "1111111",    "111111101",  "101111101",  "11010111",   "10111011",
    "11011101",   "10101011",   "11010101",   "111011101",  "10101111",   "1101111",
    "1101101",    "101010111",  "110110101",  "101011101",  "101110101",  "101111011",
    "1010101101", "111110111",  "111101111",  "111111011",  "1010111111", "101101101",
    "1011011111", "1011",       "1011111",    "101111",     "101101",     "11",
    "111101",     "1011011",    "101011",     "1101",       "111101011",  "10111111",
    "11011",      "111011",     "1111",       "111",        "111111",     "110111111",
    "10101",      "10111",      "101",        "110111",     "1111011",    "1101011",
    "11011111",   "1011101",    "111010101",  "1010110111", "110111011",  "1010110101",
    "1011010111", "1110110101",
};

constexpr int kLongestCode = 10;

// Codes read as binary numbers (they all start with a one, so the value is unique).
struct ReverseTable {
    std::array<short, 1 << kLongestCode> characterOf{};
    constexpr ReverseTable()
    {
        for (auto &c : characterOf)
            c = -1;
        for (int c = 0; c < 128; ++c) {
            unsigned value = 0;
            for (char bit : kCodes[std::size_t(c)])
                value = (value << 1) | unsigned(bit == '1');
            characterOf[value] = short(c);
        }
    }
};
constexpr ReverseTable kReverse;

} // namespace

std::string_view code(unsigned char c)
{
    return c < kCodes.size() ? kCodes[c] : std::string_view();
}

namespace {

// The codes of a run (its closing gap left off), cut at every "00"; false if one is no code.
bool readRun(const std::array<bool, Decoder::kLongestRun> &bits, int length, std::string &out)
{
    std::string read;
    unsigned value = 0;
    int codeLength = 0;
    for (int i = 0; i <= length; ++i) {
        const bool gap = i == length || (!bits[std::size_t(i)] && i + 1 < length && !bits[std::size_t(i + 1)]);
        if (!gap) {
            // Zeros before a code are the rest of a longer gap.
            if (codeLength == 0 && !bits[std::size_t(i)])
                continue;
            value = (value << 1) | unsigned(bits[std::size_t(i)]);
            if (++codeLength > kLongestCode)
                return false;
            continue;
        }
        if (codeLength > 0) {
            const int c = kReverse.characterOf[value];
            if (c < 0)
                return false;
            read.push_back(char(c));
        }
        value = 0;
        codeLength = 0;
        ++i;   // the gap's second zero
    }
    out += read;
    return true;
}

} // namespace

std::string Decoder::push(bool bit, float symbolClarity)
{
    std::string out;
    const bool gap = !bit && !previous_;
    previous_ = bit;
    if (length_ == kLongestRun) {
        // No code is this long: the run is dropped whole, up to the next gap.
        if (gap)
            reset();
        return out;
    }
    bits_[std::size_t(length_)] = bit;
    clarity_[std::size_t(length_)] = symbolClarity;
    ++length_;
    clarityKnown_ = clarityKnown_ && symbolClarity >= 0.0f;
    if (!gap)
        return out;
    const int body = length_ - 2;
    if (!readRun(bits_, body, out) && clarityKnown_ && body >= 2) {
        // Turning symbol j turns bits j and j + 1; the gap that closes the run stays.
        int faintest = 0;
        for (int j = 1; j + 1 < body; ++j)
            if (clarity_[std::size_t(j)] < clarity_[std::size_t(faintest)])
                faintest = j;
        std::array<bool, kLongestRun> turned = bits_;
        turned[std::size_t(faintest)] = !turned[std::size_t(faintest)];
        turned[std::size_t(faintest + 1)] = !turned[std::size_t(faintest + 1)];
        readRun(turned, body, out);
    }
    reset();
    return out;
}

void Decoder::reset()
{
    length_ = 0;
    clarityKnown_ = true;
    // The zero after a gap opens the next run; it is no gap with the one before it.
    previous_ = true;
}

} // namespace digimode::varicode

#include "MfskVaricode.h"

namespace digimode::mfsk {

namespace {

// The longest published code is 12 bits; the leading 1 marks a code's length in its value.
constexpr int kLongestCode = 12;

// Byte by code value, -1 where no code is.
const std::array<std::int16_t, 1 << kLongestCode> &bytesByCode()
{
    static const auto table = [] {
        std::array<std::int16_t, 1 << kLongestCode> bytes{};
        bytes.fill(-1);
        for (int c = 0; c < 256; ++c)
            bytes[kPublishedVaricode[std::size_t(c)].bits] = std::int16_t(c);
        return bytes;
    }();
    return table;
}

} // namespace

std::optional<unsigned char> VaricodeDecoder::push(int bit)
{
    register_ = (register_ << 1) | (bit ? 1u : 0u);
    std::optional<unsigned char> result;
    if ((register_ & 7u) == 1u) {
        // "001": the 1 begins the next code, the bits before it ended the last one.
        const std::uint32_t code = register_ >> 1;
        if (code < bytesByCode().size() && bytesByCode()[code] >= 0)
            result = static_cast<unsigned char>(bytesByCode()[code]);
        register_ = 1;
    } else if (register_ >= (1u << 16)) {
        // No code is this long: a corrupted stream. Wait for the next "001".
        register_ &= 0xFFu;
    }
    return result;
}

} // namespace digimode::mfsk

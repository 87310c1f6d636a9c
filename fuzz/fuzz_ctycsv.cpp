// cty.csv, the DXCC numbers of the Big CTY entities: any bytes either read or raise cty::Error.
#include "CtyFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    try {
        cty::readCtyCsvNumbers(fuzzsupport::bytes(data, size), QStringLiteral("cty.csv"));
    } catch (const cty::Error &) {
    }
    return 0;
}

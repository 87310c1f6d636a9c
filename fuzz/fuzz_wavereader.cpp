// Recordings opened in the decoder window: any file either opens or is refused with a message,
// and an opened file reads to its end in blocks, as the engine reads it.
#include "FuzzSupport.h"
#include "WaveReader.h"

#include "Demodulator.h"

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // libsndfile opens by name; the reader is used as the program uses it.
    const QString path = fuzzsupport::writeScratch(QStringLiteral("recording.wav"), data, size);
    digimode::WaveReader reader;
    QString error;
    if (!reader.open(path, &error)) {
        std::vector<float> none;
        require(!error.isEmpty() && !reader.read(512, none), "a refused file says why and reads nothing");
        return 0;
    }
    // Compressed formats can unpack to far more than their size; a minute is plenty.
    constexpr std::size_t kLimit = std::size_t(60 * digimode::kSampleRate);
    std::vector<float> out;
    while (out.size() < kLimit && reader.read(512, out)) {
    }
    reader.close();
    require(!reader.read(512, out), "a closed reader reads nothing");
    return 0;
}

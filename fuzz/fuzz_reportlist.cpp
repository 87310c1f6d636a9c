// The report lists rst59.dat and rst599.dat beside the program: any bytes read as lines.
#include "FuzzSupport.h"
#include "ProgramFolder.h"
#include "ReportList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    programfolder::setPath(fuzzsupport::scratchFolder());
    for (const char *name : {reportlist::kPhone, reportlist::kTelegraphy}) {
        fuzzsupport::writeScratch(QString::fromLatin1(name), data, size);
        reportlist::load(name);
    }
    return 0;
}

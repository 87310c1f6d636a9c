#include "ExportText.h"

#include "LogDate.h"

namespace exporttext {

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QDate storedDate(const QString &text)
{
    thread_local QString lastText;
    thread_local QDate lastDate;
    if (text != lastText) {
        lastDate = logdate::fromText(text);
        lastText = text;
    }
    return lastDate;
}

int length(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

} // namespace exporttext

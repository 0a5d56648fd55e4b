#include "batch/ErrorLine.h"

#include "layout_files/NativeFileName.h"
#include "model/OneLine.h"

QByteArray ErrorLine(const QString& message)
{
    // The newline is added after OneLine, which works on control characters.
    return EncodeFileName(OneLine(message)) + '\n';
}

/*
 * Builds companion file names by cutting a design path at a dot and adding .PNE, and reads or
 * writes that file's single line. Reading tries the design's own companion first and falls back to
 * the legacy name only when the own file is missing, not when it fails to read.
 */
#include "CompanionFile.h"

#include "FilerError.h"
#include "platform/FileAccess.h"

namespace pennaro {

namespace {

QString CutBeforeDot(const QString& path, qsizetype from)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'), from);
    // Example: for /a/.b/plan.v2.pnd, searching from after the last slash gives /a/.b/plan.PNE,
    // and searching from 0 gives /a/.PNE. A path with no dot gets .PNE appended whole.
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".PNE");
}

} // namespace

QString CompanionFileName(const QString& designPath)
{
    return CutBeforeDot(designPath, designPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString LegacyCompanionFileName(const QString& designPath)
{
    return CutBeforeDot(designPath, 0);
}

QString ReadCompanionFile(const QString& designPath)
{
    ReadResult read = ReadRegularFile(CompanionFileName(designPath), kMaxSmallTextFileBytes);
    if (read.missing)
        read = ReadRegularFile(LegacyCompanionFileName(designPath), kMaxSmallTextFileBytes);
    if (!read.ok)
        return QString();
    // Only the first line counts, and a trailing carriage return is dropped so CRLF files give the
    // same name.
    QByteArray line = read.bytes.left(read.bytes.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return DecodeFileName(line);
}

void WriteCompanionFile(const QString& designPath, const QString& backgroundFileName)
{
    const QString own = CompanionFileName(designPath);
    const QString legacy = LegacyCompanionFileName(designPath);
    WriteResult done;
    // For an empty background whose legacy companion exists under a different name, an empty own
    // file is written instead of a removal, because reading stops at the own file once it exists.
    if (!backgroundFileName.isEmpty())
        done = WriteFileAtomically(own, EncodeFileName(backgroundFileName) + '\n');
    else if (legacy != own && StatFile(legacy).exists)
        done = WriteFileAtomically(own, QByteArray());
    else
        done = RemoveFile(own);
    if (!done.ok)
        throw filer_errors::CreateError(own, done.reason);
}

} // namespace pennaro

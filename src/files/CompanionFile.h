#pragma once
// The companion file beside a design (".PNE"): one line naming the design's
// background art. Its name is the design's path cut at the first dot of the
// file name. Earlier versions cut at the first dot anywhere in the path, so
// that designs in a dotted folder (~/.local/...) all shared one companion;
// such a file is still read for a design that has no companion of its own.

#include <QString>

namespace pennaro {

QString CompanionFileName(const QString& designPath);
QString LegacyCompanionFileName(const QString& designPath);

// The background art the design's companion file names; empty when there
// is none or the file cannot be read.
QString ReadCompanionFile(const QString& designPath);

// Writes the companion file, or removes it for an empty background. Where
// only an old shared companion would then be found, an empty companion of
// the design's own keeps that one from applying. Throws "Cannot create
// file %s" with the reason.
void WriteCompanionFile(const QString& designPath, const QString& backgroundFileName);

} // namespace pennaro

/*
 * Remembers the folder of the last chosen PDF file and uses it, with a name not yet taken, to fill
 * the save dialog that Ask runs. Ask gets its proposed name from ProposedPath, which builds on
 * Folder. A file the user accepts goes to Remember and then to the printer as its output file.
 */
#include "PdfFileChoice.h"

#include "platform/CommonDialogs.h"
#include "printengine/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>

namespace pennaro {

QString PdfFileChoice::Folder() const
{
    return !folder_.isEmpty() && QFileInfo(folder_).isDir() ? folder_ : QDir::homePath();
}

QString PdfFileChoice::ProposedPath(const QString& baseName) const
{
    const QDir dir(Folder());
    const QString base = baseName.isEmpty() ? QStringLiteral("cards") : baseName;
    QString name = base + QStringLiteral(".pdf");
    // Counts up from 2 while the name is taken. With cards.pdf and cards (2).pdf present, it gives
    // cards (3).pdf. After n 9999, the last name tried is returned even if it exists.
    for (int n = 2; dir.exists(name) && n < 10000; ++n)
        name = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
    return dir.filePath(name);
}

bool PdfFileChoice::Ask(TReportPrinter& printer, const QString& baseName)
{
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Print to PDF file");
    request.folder = Folder();
    request.filter = QStringLiteral("PDF File|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.proposedName = QFileInfo(ProposedPath(baseName)).fileName();
    const QString file = ExecuteFileDialog(request);
    if (file.isEmpty())
        return false;
    Remember(file);
    printer.SetOutputFileName(file);
    return true;
}

void PdfFileChoice::Remember(const QString& path)
{
    if (!path.isEmpty())
        folder_ = QFileInfo(path).absolutePath();
}

} // namespace pennaro

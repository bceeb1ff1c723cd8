#pragma once
// Where the PDF printer writes: the save dialog starts in the folder used
// last and proposes a name that is not taken, so that accepting it never
// overwrites an earlier PDF.

#include <QString>

namespace pennaro {

class TReportPrinter;

class PdfFileChoice {
public:
    // The folder the next dialog starts in: the last one chosen, else home.
    QString Folder() const;
    // "<base>.pdf" in the folder, or "<base> (2).pdf" and so on when taken.
    QString ProposedPath(const QString& baseName) const;
    // The save dialog; on OK the printer writes the chosen file. False on
    // Cancel.
    bool Ask(TReportPrinter& printer, const QString& baseName);
    // A file chosen elsewhere (the system print dialog) becomes the last.
    void Remember(const QString& path);

private:
    QString folder_;
};

} // namespace pennaro

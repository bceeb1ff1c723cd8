/*
 * Drives a QPrinter for TBaseReport. It selects a system printer or the PDF pseudo-printer, sets
 * the paper, and feeds the printer's DPI and minimum margins (in inches) into the device metrics.
 * SelectPrinter, the dialogs and SyncFromPrinter keep name_, pdf_ and pdfTarget_ in step with the
 * QPrinter. For PDF, BeginDocument points the printer at an anonymous memory file; EndDocument
 * reads it back, checks it and writes it atomically to pdfTarget_. failure_ records why a job was
 * not delivered.
 */
#include "ReportPrinter.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennaro {

namespace {

// The whole content of an in-memory file.
QByteArray ReadMemoryFile(int fd)
{
    QByteArray bytes;
    struct stat st {};
    // A bad descriptor, a failed fstat or an empty file all give an empty array, which EndDocument
    // treats as failure.
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0)
        return bytes;
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype have = 0;
    while (have < bytes.size()) {
        // pread reads at explicit offsets, so the descriptor's own position does not matter; the
        // loop continues through partial reads and retries on EINTR.
        const ssize_t n = ::pread(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have), have);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or an error before the full size is read returns empty rather than a
        // truncated PDF.
        if (n <= 0)
            return QByteArray();
        have += n;
    }
    return bytes;
}

} // namespace

void TReportPrinter::FileHandle::reset(int fd)
{
    // Closes any previous descriptor first; reset() with no argument just closes it and marks the
    // handle invalid.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

namespace {

double ToInches(double v, QPageLayout::Unit unit)
{
    switch (unit) {
    // E.g. 210 mm gives 210/25.4 ≈ 8.27 inches.
    case QPageLayout::Millimeter: return v / 25.4;
    case QPageLayout::Point: return v / 72.0;
    case QPageLayout::Inch: return v;
    case QPageLayout::Pica: return v / 6.0;
    case QPageLayout::Didot: return v * 0.376065 / 25.4;
    case QPageLayout::Cicero: return v * 4.51278 / 25.4;
    }
    // Any other unit is passed through unchanged.
    return v;
}

// On false, id is left untouched, so callers can preset a fallback.
bool PageSizeOfCode(int code, QPageSize::PageSizeId& id)
{
    switch (code) {
    case TReportPrinter::kPaperLetter: id = QPageSize::Letter; return true;
    case TReportPrinter::kPaperLegal: id = QPageSize::Legal; return true;
    case TReportPrinter::kPaperA3: id = QPageSize::A3; return true;
    case TReportPrinter::kPaperA4: id = QPageSize::A4; return true;
    case TReportPrinter::kPaperA5: id = QPageSize::A5; return true;
    default: return false;
    }
}

} // namespace

QString TReportPrinter::PdfPrinterName()
{
    return QStringLiteral("Print to PDF file");
}

QStringList TReportPrinter::PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing before appending keeps the PDF entry exactly once and always last, even if a system
    // printer has the same name.
    names.removeAll(PdfPrinterName());
    names.append(PdfPrinterName());
    return names;
}

TReportPrinter::TReportPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    QString name = QPrinterInfo::defaultPrinterName();
    // The PDF name is always in PrinterNames, so this fallback selection cannot be rejected.
    if (name.isEmpty() || !SelectPrinter(name))
        SelectPrinter(PdfPrinterName());
}

TReportPrinter::~TReportPrinter()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

bool TReportPrinter::SelectPrinter(const QString& name)
{
    // An unknown name returns before any state is touched.
    if (!PrinterNames().contains(name))
        return false;
    pdf_ = name == PdfPrinterName();
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        // Clears any file name so a native printer does not print to a file.
        printer_->setOutputFileName(QString());
        printer_->setPrinterName(name);
    }
    name_ = name;
    ApplyPaper();
    // Passes the current copy count through SetCopies again now that the printer, and with it
    // MaxCopies, may have changed.
    SetCopies(Copies());
    return true;
}

int TReportPrinter::PrinterIndex() const
{
    // -1 when name_ is no longer in the list.
    return static_cast<int>(PrinterNames().indexOf(name_));
}

bool TReportPrinter::SetPrinterIndex(int index)
{
    const QStringList names = PrinterNames();
    return index >= 0 && index < names.size() && SelectPrinter(names.at(index));
}

QString TReportPrinter::OutputFileName() const
{
    return pdf_ ? pdfTarget_ : QString();
}

void TReportPrinter::SetOutputFileName(const QString& fileName)
{
    // Ignored for native printers; their output goes to the device.
    if (!pdf_)
        return;
    pdfTarget_ = fileName;
    // The print dialog shows (and may change) the printer's own file name.
    if (!fileName.isEmpty())
        printer_->setOutputFileName(fileName);
}

void TReportPrinter::SetTitle(const QString& title)
{
    printer_->setDocName(title);
    printer_->setCreator(title);
}

bool TReportPrinter::SetPaperSize(int code)
{
    QPageSize::PageSizeId id;
    if (!PageSizeOfCode(code, id))
        return false;
    paperCode_ = code;
    ApplyPaper();
    return true;
}

void TReportPrinter::ApplyPaper()
{
    QPageSize::PageSizeId id = QPageSize::Letter;
    // An unknown paper code leaves Letter in place.
    PageSizeOfCode(paperCode_, id);
    // Full-page mode puts the painter's origin at the paper corner, which the margin shift in the
    // device metrics relies on.
    printer_->setFullPage(true);
    printer_->setPageSize(QPageSize(id));
    printer_->setPageOrientation(QPageLayout::Portrait);
    RefreshMetrics();
}

QSizeF TReportPrinter::PaperSizeInches() const
{
    return printer_->pageLayout().pageSize().size(QPageSize::Inch);
}

void TReportPrinter::RefreshMetrics()
{
    const QPageLayout layout = printer_->pageLayout();
    const QMarginsF m = layout.minimumMargins();
    const QPageLayout::Unit u = layout.units();
    // Minimum margins come in the layout's own units and are converted to inches on each side.
    SetDeviceMetrics(printer_->logicalDpiX(), printer_->logicalDpiY(),
                     QMarginsF(ToInches(m.left(), u), ToInches(m.top(), u), ToInches(m.right(), u),
                               ToInches(m.bottom(), u)));
}

void TReportPrinter::SyncFromPrinter()
{
    // The dialogs may have chosen another printer or file.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        pdf_ = true;
        name_ = PdfPrinterName();
        pdfTarget_ = printer_->outputFileName();
    } else {
        pdf_ = false;
        name_ = printer_->printerName();
    }
    printer_->setFullPage(true);
    printer_->setPageOrientation(QPageLayout::Portrait);
    RefreshMetrics();
}

namespace {
TReportPrinter::PrintDialogHandler& PrintHandler()
{
    // One handler shared by every TReportPrinter in the process.
    static TReportPrinter::PrintDialogHandler handler;
    return handler;
}
} // namespace

void TReportPrinter::SetPrintDialogHandler(PrintDialogHandler handler)
{
    PrintHandler() = std::move(handler);
}

bool TReportPrinter::PrintDialog(QWidget* parent)
{
    if (PrintHandler()) {
        // A handler returning false counts as Cancel: nothing is synced.
        if (!PrintHandler()(*printer_))
            return false;
    } else {
        QPrintDialog dialog(printer_.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    SyncFromPrinter();
    // Takes the copy count chosen in the dialog.
    SetCopies(printer_->copyCount());
    return true;
}

bool TReportPrinter::PrinterSetupDialog(QWidget* parent)
{
    QPageSetupDialog dialog(printer_.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SyncFromPrinter();
    return true;
}

int TReportPrinter::MaxCopies() const
{
    // A PDF file holds its pages once; viewers do not repeat them.
    if (pdf_ || !printer_->supportsMultipleCopies())
        return 1;
    // Native printers that support multiple copies are capped at 9999.
    return 9999;
}

QString TReportPrinter::DriverName() const
{
    if (pdf_)
        return QStringLiteral("PDF");
    return QPrinterInfo::printerInfo(name_).makeAndModel();
}

QString TReportPrinter::PortName() const
{
    return pdf_ ? pdfTarget_ : name_;
}

void TReportPrinter::PassCopiesToDriver(int copies)
{
    printer_->setCopyCount(copies);
}

bool TReportPrinter::BeginDocument()
{
    failure_.clear();
    if (pdf_) {
        if (pdfTarget_.isEmpty())
            return false;
        // The PDF is made in memory and written to its file in one atomic
        // step at the end: a full disk or a failing device can then never
        // leave a cut file behind or pass for success.
        pdfBuffer_.reset(::memfd_create("pennaro-pdf", MFD_CLOEXEC));
        if (!pdfBuffer_.valid()) {
            failure_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // The printer writes into the memory file through its /proc path, since QPrinter takes a
        // file name, not a descriptor.
        printer_->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(pdfBuffer_.get()));
    }
    printer_->setFullPage(true);
    printer_->setPageOrientation(QPageLayout::Portrait);
    RefreshMetrics();
    painter_ = std::make_unique<QPainter>();
    // If begin fails, painter_ is dropped, so later BeginNextPage and EndDocument see no painter.
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return false;
    }
    PreparePainter(*painter_, true);
    SetPainter(painter_.get());
    return true;
}

void TReportPrinter::BeginNextPage()
{
    if (!painter_)
        return;
    printer_->newPage();
    PreparePainter(*painter_, true);
}

void TReportPrinter::AbortDocument()
{
    // PDF jobs are not aborted on the printer; instead EndDocument writes nothing when Aborted()
    // is set.
    if (painter_ && !pdf_)
        printer_->abort();
}

bool TReportPrinter::EndDocument()
{
    SetPainter(nullptr);
    if (!painter_)
        return false;
    bool delivered = true;
    if (painter_->isActive())
        delivered = painter_->end();
    painter_.reset();
    if (!pdf_)
        return delivered;
    // Puts the user's file name back on the printer in place of the /proc path, so the dialogs
    // show the real target.
    if (!pdfTarget_.isEmpty())
        printer_->setOutputFileName(pdfTarget_);
    // A cancelled PDF job writes nothing.
    if (delivered && !Aborted()) {
        const QByteArray pdf = ReadMemoryFile(pdfBuffer_.get());
        // A complete PDF ends with %%EOF; a missing trailer means the job stopped part way.
        if (pdf.isEmpty() || !pdf.trimmed().endsWith("%%EOF")) {
            failure_ = QStringLiteral("The PDF could not be made");
            delivered = false;
        } else if (const WriteResult written = WriteFileAtomically(pdfTarget_, pdf); !written.ok) {
            failure_ = written.reason;
            delivered = false;
        }
    }
    // Closes the memory file on every PDF path once a painter was started.
    pdfBuffer_.reset();
    return delivered;
}

} // namespace pennaro

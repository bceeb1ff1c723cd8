#pragma once
// The report that draws on a printer: any printer of the system's print
// service, or the "Print to PDF file" printer that writes a PDF file.
// The painter's origin is the paper's corner (full-page mode); the device
// pixels of the report are shifted by the unprintable margins so that the
// position rule of TBaseReport lands on true paper positions.

#include "BaseReport.h"

#include <QSizeF>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace pennaro {

class TReportPrinter : public TBaseReport {
public:
    // The printer that is always there: it writes a PDF file.
    static QString PdfPrinterName();
    // The system's printers, then the PDF printer.
    static QStringList PrinterNames();

    // Paper codes of the page setup.
    static constexpr int kPaperLetter = 1;
    static constexpr int kPaperLegal = 5;
    static constexpr int kPaperA3 = 8;
    static constexpr int kPaperA4 = 9;
    static constexpr int kPaperA5 = 11;

    TReportPrinter();
    ~TReportPrinter() override;

    QPrinter& Printer() { return *printer_; }

    // The system's default printer, or the PDF printer when there is none.
    QString PrinterName() const { return name_; }
    // False (and nothing changes) for a name that is not in PrinterNames.
    bool SelectPrinter(const QString& name);
    int PrinterIndex() const;
    bool SetPrinterIndex(int index);
    bool IsPdfPrinter() const { return pdf_; }
    // Where the PDF printer writes; an empty name makes its jobs fail.
    QString OutputFileName() const;
    // Why the last job was not delivered, in the system's words; empty when
    // it was or when the printer gave no reason.
    QString FailureReason() const { return failure_; }
    void SetOutputFileName(const QString& fileName);
    void SetTitle(const QString& title);

    int PaperSize() const { return paperCode_; }
    // False for a code the engine does not know; the paper stays as it was.
    bool SetPaperSize(int code);
    QSizeF PaperSizeInches() const;

    // Reads the resolution and the unprintable margins of the printer again.
    void RefreshMetrics();

    // The system print dialog (printer, copies, page range) and the page
    // setup dialog. True when closed with OK.
    bool PrintDialog(QWidget* parent);
    bool PrinterSetupDialog(QWidget* parent);
    // Answers the print dialog in its place (tests): gets the printer the
    // dialog would edit, returns true for OK. Empty: the real dialog.
    using PrintDialogHandler = std::function<bool(QPrinter&)>;
    static void SetPrintDialogHandler(PrintDialogHandler handler);

    int MaxCopies() const override;
    QString DeviceName() const override { return name_; }
    QString DriverName() const override;
    QString PortName() const override;

protected:
    bool BeginDocument() override;
    void BeginNextPage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    void PassCopiesToDriver(int copies) override;

private:
    void ApplyPaper();
    void SyncFromPrinter();

    std::unique_ptr<QPrinter> printer_;
    // Owns a file descriptor.
    class FileHandle {
    public:
        FileHandle() = default;
        FileHandle(const FileHandle&) = delete;
        FileHandle& operator=(const FileHandle&) = delete;
        ~FileHandle() { reset(); }
        void reset(int fd = -1);
        int get() const { return fd_; }
        bool valid() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };

    std::unique_ptr<QPainter> painter_;
    QString name_;
    QString pdfTarget_;
    QString failure_;
    FileHandle pdfBuffer_;
    bool pdf_ = false;
    int paperCode_ = kPaperLetter;
};

} // namespace pennaro

#include "Printlbl.h"

#include "printengine/BaseReport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace pennaro {

namespace {

const QString kCancelQuestion = QStringLiteral("Cancel Business Card Printing?");

// Calls the function when the scope ends, also by an exception.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

} // namespace

TLabelPrinter::TLabelPrinter(TBaseReport& report, const CardRunSettings& settings, const CardRunHooks& hooks,
                             bool printToPrinter, bool hasStyledElements, QWidget* parent)
    : QDialog(parent), report_(report), settings_(settings), hooks_(hooks), printToPrinter_(printToPrinter),
      hasStyledElements_(hasStyledElements)
{
    // A preview shows the first card only, whatever the caller asked for.
    settings_.Preview = !printToPrinter_;
    FormCreate();
}

TLabelPrinter::~TLabelPrinter()
{
    // The engine usually outlives the window: it must not keep a label that
    // is about to go, nor events that call back into this window.
    if (report_.StatusLabel() == statusLabel_)
        report_.SetStatusLabel(nullptr);
    if (state_ != JobState::Idle) {
        report_.OnBeforePrint = nullptr;
        report_.OnPrint = nullptr;
    }
}

void TLabelPrinter::FormCreate()
{
    setWindowTitle(printToPrinter_ ? QStringLiteral("Print Status") : QStringLiteral("Preview Status"));
    // A fixed border and no title-bar buttons: the window closes through its
    // button once the job is over.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumSize(300, 110);
    auto* panelLayout = new QVBoxLayout(panel);
    statusLabel_ = new QLabel(panel);
    statusLabel_->setObjectName(QStringLiteral("RStatusLabel"));
    statusLabel_->setAlignment(Qt::AlignCenter);
    statusLabel_->setTextFormat(Qt::PlainText);
    panelLayout->addWidget(statusLabel_);
    layout->addWidget(panel);

    extraLabel_ = new QLabel(this);
    extraLabel_->setObjectName(QStringLiteral("Extralabel"));
    extraLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(extraLabel_);

    cancelButton_ = new QPushButton(printToPrinter_ ? QStringLiteral("Cancel") : QStringLiteral("Stop"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancelButton_);
    row->addStretch();
    layout->addLayout(row);

    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

QString TLabelPrinter::OutcomeText(bool aborted, bool printToPrinter, bool hasStyledElements,
                                   const QString& outputFile)
{
    if (aborted)
        return printToPrinter ? QStringLiteral("\rBusiness Card Print Canceled!")
                              : QStringLiteral("\rBusiness Card Preview Canceled!");
    // The file is complete when the job ends: no printer to wait for.
    if (printToPrinter && !outputFile.isEmpty())
        return QStringLiteral("Saved as ") + outputFile;
    if (printToPrinter)
        return hasStyledElements
                   ? QStringLiteral("Print job completed and sent to printer!\r\rNote: this design contains "
                                    "complex shapes or text.\rPlease be patient while the printer produces "
                                    "its\routput...")
                   : QStringLiteral("Print job completed and sent to printer!");
    return hasStyledElements
               ? QStringLiteral("Business Card preview ready to view!\r\rNote: To save time, only a single card "
                                "is previewed\r\r** This design contains complex shapes or text.\rPlease be "
                                "patient while the previewer prepares\rthe viewing page")
               : QStringLiteral("\rBusiness Card preview ready!\r\rNote: To save time, only a single card is "
                                "previewed");
}

void TLabelPrinter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // Queued, so that the window is painted before the job takes over.
    QMetaObject::invokeMethod(this, [this] { RunJob(); }, Qt::QueuedConnection);
}

void TLabelPrinter::closeEvent(QCloseEvent* event)
{
    if (state_ != JobState::Done) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TLabelPrinter::reject()
{
    // Esc is the button's key: while the job runs it cancels or stops.
    if (state_ == JobState::Done)
        QDialog::reject();
    else
        CancelButtonClick();
}

void TLabelPrinter::RunJob()
{
    if (state_ != JobState::Idle)
        return;
    FormActivate();
}

void TLabelPrinter::LetMessagesRun()
{
    QCoreApplication::processEvents();
}

void TLabelPrinter::FormActivate()
{
    setWindowTitle(printToPrinter_ ? QStringLiteral("Print Status ") : QStringLiteral("Preview Status"));
    report_.SetStatusLabel(statusLabel_);
    if (!BackgroundFileName.isEmpty())
        hooks_.Background = LoadRunBackground(BackgroundFileName);

    report_.OnBeforePrint = [this](TBaseReport& r) { BeforePrintLabels(r); };
    report_.OnPrint = [this](TBaseReport& r) { PrintLabels(r); };
    report_.OnAfterPrint = nullptr;

    state_ = JobState::Running;
    bool completed = false;
    try {
        completed = report_.Execute();
    } catch (const std::exception&) {
        // A job that broke off has no pages to show; the outcome says so.
        completed = false;
    }
    // A device that would not open is no finished job either: only a job
    // that ran to its end reports success.
    jobAborted_ = !completed || report_.Aborted();

    // Clicks still pending belong to the job that has ended: they are let
    // run but do nothing.
    state_ = JobState::Finishing;
    LetMessagesRun();
    state_ = JobState::Done;

    extraLabel_->clear();
    cancelButton_->setText(QStringLiteral("OK"));
    cancelButton_->setDefault(true);
    // The status format gives "%" a meaning: the file name keeps its own.
    QString file = OutputFileName;
    file.replace(QLatin1Char('%'), QLatin1String("%%"));
    report_.SetStatusFormat(OutcomeText(jobAborted_, printToPrinter_, hasStyledElements_, file));
    report_.UpdateStatus();
}

void TLabelPrinter::BeforePrintLabels(TBaseReport& report)
{
    settings_.SheetCount = PrepareCopies(report, settings_.SheetCount, printToPrinter_);
    report.SetStatusFormat(printToPrinter_ ? QStringLiteral("Printing Page %p\r%0\r%1")
                                           : QStringLiteral("Preparing Preview Page %p\r%0\r%1"));
    report.StatusText().clear();
    report.StatusText() << QString() << QString();
}

void TLabelPrinter::PrintLabels(TBaseReport& report)
{
    if (PrintingChanged)
        PrintingChanged(true);
    const ScopeExit done([this] {
        if (PrintingChanged)
            PrintingChanged(false);
    });

    CardRunHooks hooks = hooks_;
    hooks.CardStarted = [this](int position) {
        extraLabel_->setText(QStringLiteral("Card %1").arg(position));
        if (hooks_.CardStarted)
            hooks_.CardStarted(position);
        LetMessagesRun();
    };
    hooks.StopRequested = [this] { return stopRequested_ || (hooks_.StopRequested && hooks_.StopRequested()); };
    PrintCardSheets(report, settings_, hooks);
}

void TLabelPrinter::CancelButtonClick()
{
    if (state_ == JobState::Done) {
        accept();
        return;
    }
    if (state_ != JobState::Running)
        return;
    if (printToPrinter_) {
        const bool yes = Confirm ? Confirm(kCancelQuestion)
                                 : QMessageBox::question(this, windowTitle(), kCancelQuestion,
                                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        // Aborting ends the printer's document as well; the remaining
        // positions are walked without drawing.
        if (yes && state_ == JobState::Running)
            report_.Abort();
        return;
    }
    stopRequested_ = true;
    report_.Abort();
    report_.SetStatusFormat(QStringLiteral("\rCancelling...!"));
    report_.UpdateStatus();
    LetMessagesRun();
}

} // namespace pennaro

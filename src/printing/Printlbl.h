#pragma once
// The status window of a printing run: it runs the engine's job when it is
// first shown, shows the page and card being printed, offers Cancel (printer)
// or Stop (preview) while the job runs, and reports the outcome.

#include "CardSheetRun.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace pennaro {

class TBaseReport;

class TLabelPrinter : public QDialog {
    Q_OBJECT
public:
    // The engine, the run's sheet layout and selection, the design's drawing
    // hooks, printer run (true) or preview run (false), and whether the
    // design holds styled shapes or text (its outcome text asks for
    // patience). The window sets the engine's events and status label for
    // the job and takes them back when it goes.
    TLabelPrinter(TBaseReport& report, const CardRunSettings& settings, const CardRunHooks& hooks,
                  bool printToPrinter, bool hasStyledElements, QWidget* parent = nullptr);
    ~TLabelPrinter() override;

    // Background art drawn under every card; loaded when the job starts.
    // Empty: the hooks' Background, if any.
    QString BackgroundFileName;
    // The file a printer run writes (the PDF printer); empty for a real
    // printer. A finished run names it instead of a printer.
    QString OutputFileName;
    // Asks a Yes/No question; true for Yes. Unset: a message box.
    std::function<bool(const QString&)> Confirm;
    // Told true when the sheet loop starts and false when it ends, whatever
    // the reason (the design panel's printing state).
    std::function<void(bool)> PrintingChanged;

    // Runs the job once; showing the window does it by itself. Returns at
    // once when the job has already run.
    void RunJob();

    bool JobDone() const { return state_ == JobState::Done; }
    // Cancelled, stopped or failed: there are no pages to look at.
    bool JobAborted() const { return jobAborted_; }
    bool PrintToPrinter() const { return printToPrinter_; }

    // The outcome text of a finished job ("\r" breaks lines).
    // A printer run that wrote outputFile ends with its name instead.
    static QString OutcomeText(bool aborted, bool printToPrinter, bool hasStyledElements,
                               const QString& outputFile = QString());

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void BeforePrintLabels(TBaseReport& report);
    void PrintLabels(TBaseReport& report);
    void CancelButtonClick();
    void LetMessagesRun();

    TBaseReport& report_;
    CardRunSettings settings_;
    CardRunHooks hooks_;
    bool printToPrinter_;
    bool hasStyledElements_;

    enum class JobState { Idle, Running, Finishing, Done };

    bool activated_ = false;
    JobState state_ = JobState::Idle;
    bool jobAborted_ = false;
    bool stopRequested_ = false;

    QLabel* statusLabel_ = nullptr; // RStatusLabel
    QLabel* extraLabel_ = nullptr;  // Extralabel
    QPushButton* cancelButton_ = nullptr;
};

} // namespace pennaro

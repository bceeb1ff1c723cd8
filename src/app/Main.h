#pragma once
// The main window: the card panel in its scroll box, the tool palette, zoom,
// the menus and buttons, and the design-file commands with their guard of
// unsaved changes.

#include "PdfFileChoice.h"
#include "Preferences.h"
#include "design/CardDocument.h"
#include "design/Gbcpanel32.h"
#include "platform/Component.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace pennaro {
class TAssistantWex;
class TReportPrinter;
}

namespace pennaro {

inline const QString kVersionText = QStringLiteral("3.2e");

class TMainScreen : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainScreen(QWidget* parent = nullptr);
    ~TMainScreen() override;

    TGBusinessCardPanel32* BusinessCardPanel = nullptr;
    TAssistantWex* AssistantWex1 = nullptr;

    // The design's state lives in its document.
    TCardDocument& Document() { return *document_; }
    const QString& CurrentFileName() const { return document_->FileName(); }
    const QString& BackgroundFileName() const { return document_->BackgroundFileName(); }
    bool ChangesMade() const { return document_->Changed(); }
    bool Busy = false;
    bool PrintToPrinter = true;
    bool OutlineOnly = false;
    // One flag per position of the sheet (Across x Down), row by row.
    std::vector<bool> SelectedPositions;
    bool PrinterAvailable = false;
    Preferences Prefs;
    QStringList RecentFiles;

    void SetChangesMade(bool flag);
    // The Save and Cancel buttons, the title and the background follow the
    // document.
    void ShowDocumentState();
    // False when the user asked to save and then cancelled the Save As
    // dialog: the command that asked stops and the changes stay.
    bool CheckSaveNeeded();
    // By value: the path may be an entry of the recent-files list it changes.
    void OpenBCFile(QString path);
    void SaveBCFile(const QString& path);
    // Opens a design that crash recovery kept: its elements under its old
    // file name, with its background art, changed until it is saved. Throws
    // the reader's message when the bytes cannot be read; the open design
    // stays as it was then.
    void OpenRecoveredDesign(const QByteArray& design, const QString& fileName, const QString& background);
    void Setbuttons();
    void SelectAllLabels();
    void SetCardSizeFromInches();
    void SetDefaultFontCaption();
    void SetPanelPersonalInfo();
    void LoadPreferences();
    void SavePreferences();

    // Commands.
    void New1Click();
    void Open1Click();
    void Delete1Click();
    void mnuSaveClick();
    // False when the dialog was cancelled.
    bool mnuSaveAsClick();
    void SavebuttonClick();
    void CancelbuttonClick();
    void RecentFileClick(const QString& path);
    void ZoomSpinnerUpClick();
    void ZoomSpinnerDownClick();
    void mnuDefaultFontClick();
    void ChangeCardLayout1Click();
    void PersonalInformation1Click();
    void mnuSetorChangeBackgroundArtClick();
    void mnuPrinterFineTuningClick();
    void mnuPrintClick();
    void mnuPreviewClick();
    void mnuPrintOutlineTestPageClick();
    void mnuPrinterSetupClick();
    // The "Print Cards" dialog; false on Cancel.
    bool DoPageSetup();
    void DoPrint();
    // The print engine's printer (the PDF printer asks for its file when a
    // job starts).
    TReportPrinter& MainReportPrinter();
    void About1Click();

    // The first of BC0001.PNR ... BC9999.PNR, BC0000.PNR missing from folder.
    static QString ProposedDesignName(const QString& folder);
    QString SavedFolder() const;

    // For tests and the rest of the shell.
    QAction* Action(const QString& objectName) const;
    QPushButton* Button(const QString& objectName) const;
    QLabel* ZoomCaption() const { return zoomCaption_; }
    QMenu* FileMenu() const { return fileMenu_; }

    // Runs the first-activation steps (also called on the first show).
    void FormActivate();

    // Whether printing can work: a printer is installed and one is the
    // default; with messages, says why not. The PDF printer is always there.
    bool PrinterReady(bool withMessages);
    static inline const QString kPdfPrinterName = QStringLiteral("Print to PDF file");
    // The system's printers and its default one (tests supply their own).
    std::function<QStringList()> SystemPrinters;
    std::function<QString()> DefaultPrinter;

signals:
    // The window closed for good (its close was not refused).
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildMenus();
    void BuildBottomBar();
    void AddControlHelp();
    void RebuildRecentMenu();
    // The open dialog for designs; empty on Cancel or when the file is no design.
    QString ChooseDesignFile(const QString& title);
    void StoreRecentFiles();
    void SetTool(TLPanelState state);
    void Zoom(float factor);
    void ResizeScrollContents();

    TComponent owner_{nullptr};
    QScrollArea* scrollBox_ = nullptr;
    QWidget* scrollContents_ = nullptr;
    QActionGroup* tools_ = nullptr;
    QLabel* zoomCaption_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentActions_;
    bool activated_ = false;
    std::unique_ptr<TReportPrinter> printer_;
    std::unique_ptr<TCardDocument> document_;
    QString shownBackground_;
    PdfFileChoice pdfFile_;
    // The print dialog of the outline test page chose the PDF file.
    bool pdfFileChosen_ = false;
};

} // namespace pennaro

/*
 * Main window of the card designer: a scroll area holds the card panel, with a tool bar, a menu
 * bar and a bottom bar of buttons around it. A TCardDocument owns the card's elements, its file
 * name, its background and its changed state, and keeps the undo stack. Each user command runs
 * through RunUserCommand, and the command observer then commits the command as an undo step or
 * reverts it. While Busy is set, change notices and command ends are ignored, so loading, zooming
 * and start-up work never mark the design changed. Printing sends the card positions to the report
 * printer; preview records them through a report filer into memory and shows the recording.
 */
#include "Main.h"

#include "AsstWex.h"
#include "ConfigInfo.h"
#include "FormPlacement.h"
#include "Help.h"
#include "Loadbg.h"
#include "Persinfo.h"
#include "controls/ShellDialogs.h"
#include "Splash.h"
#include "controls/ContextHelp.h"
#include "controls/HelpKey.h"
#include "controls/HelpRequest.h"
#include "ToolIcons.h"
#include "design/OffscreenPanel.h"
#include "files/CompanionFile.h"
#include "files/FilerError.h"
#include "files/LabelObjectFiler.h"
#include "platform/CommandBoundary.h"
#include "platform/FileAccess.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "printing/Editlo.h"
#include "printing/CardSheetRun.h"
#include "printing/Prevue.h"
#include "printing/Printft.h"
#include "printing/Printlbl.h"
#include "printing/Selectsl.h"
#include "printing/Warnbot.h"
#include "richtext/RichTextEngine.h"
#include "printengine/ReportFiler.h"
#include "printengine/ReportPrinter.h"

#include <QAction>
#include <QBuffer>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <utility>

namespace pennaro {

namespace {

// One button of the tool bar: its object name, its caption, its hint (carriage returns become line
// breaks) and the panel state it selects.
struct ToolInfo {
    const char* name;
    const char* caption;
    const char* hint;
    TLPanelState state;
};

// The order here is the order of the buttons on the tool bar. Each button stores its state as
// action data, and SetTool uses that data to check the button that matches a state.
constexpr ToolInfo kTools[] = {
    {"Pointerbutton", "Select", "Selection tool", psPointing},
    {"DrawLabelButton", "Text", "Text tool", psLabel},
    {"DrawMLTextButton", "Lines", "Multi-line text tool", psMultiLineLabel},
    {"DrawSymbolButton", "Symbol", "Symbol tool", psSymbolLabel},
    {"DrawRectanglebutton", "Rect", "Rectangle tool", psRectangle},
    {"DrawEllipseButton", "Ellipse", "Ellipse tool", psEllipse},
    {"DrawRoundrectbutton", "Round", "Round Rectangle tool", psRoundRectangle},
    {"DrawLinebutton", "Line", "Line Tool", psLine},
    {"DrawImageButton", "Clip Art", "Clip Art Tool", psImage},
    {"DrawSupershape", "Shape", "Supershape tool \rMulti-purpose shapes and surfaces", psSuperShape},
    {"DrawRichText", "Rich", "Rich Text tool \rMixed fonts, colors and styles", psRichLabel},
    {"DrawSuperTextButton", "Art", "SuperText tool \rSpecial Effects Text - fill with gradients or bitmaps",
     psSuperText},
    {"DrawCircleTextbutton", "Circle", "CircleText Tool \rCircular or semi-circular text using any font",
     psCircleText},
};

// The narrowest caption button of the bottom bar.
constexpr int kBottomButtonWidth = 60;

// Hints and messages keep the carriage returns of their texts; on screen a
// carriage return is a line break.
QString Lines(const char* text)
{
    // For example "Rich Text tool \rMixed fonts" becomes two lines, "Rich Text tool " and "Mixed
    // fonts".
    return QString::fromLatin1(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// The order of steps matters. The document must exist before BuildMenus, which takes the undo and
// redo actions from its stack. BuildBottomBar needs the column layout of the central widget.
// SetChangesMade and RebuildRecentMenu need the Save and Cancel buttons, the mnuSave action and
// fileMenu_, so they come after the bars and menus are built.
TMainScreen::TMainScreen(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QStringLiteral("Pennaro"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    SetMainWindow(this);
    // Failures of commands and of settings writes reach the user in the
    // program's message box.
    SetCommandErrorReporter([](const QString& message) { ShowInformation(message); });
    SetPreferencesWriteFailureHandler([](const QString& message) { ShowInformation(message); });

    // FormCreate
    PrinterAvailable = false;
    // Busy stays set until FormActivate ends, so nothing done while the window is built counts as
    // a user change.
    Busy = true;
    // Sizes the selection from Prefs.Layout as it stands here, before LoadPreferences has run
    // below.
    SelectAllLabels();

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setBackgroundRole(QPalette::Button);
    scrollContents_ = new QWidget;
    // The filter lets a click on the area beside the card clear the selection (see eventFilter).
    scrollContents_->installEventFilter(this);
    // The hidden rich text engine that every rich text element paints
    // through.
    auto* master = new TRichTextEngine(&owner_);
    master->SetName(QString::fromLatin1(kMasterRichTextName));
    BusinessCardPanel = new TGBusinessCardPanel32(&owner_, scrollContents_);
    BusinessCardPanel->setObjectName(QStringLiteral("BusinessCardPanel"));
    BusinessCardPanel->move(10, 8);
    BusinessCardPanel->SetPointing(true);
    BusinessCardPanel->SetDrawOutline(true);
    BusinessCardPanel->SetShape(lsRectangle);
    BusinessCardPanel->SetGridSize(gs4x4);
    BusinessCardPanel->SetShowGrid(false);
    BusinessCardPanel->SetSnapToGrid(false);
    BusinessCardPanel->SetPrinting(false);
    // After an element is dropped on the card, the tool returns to the pointer.
    BusinessCardPanel->DroppedObjectEvent = [this](QRect) { SetTool(psPointing); };
    document_ = std::make_unique<TCardDocument>(&owner_, BusinessCardPanel);
    connect(document_.get(), &TCardDocument::StateChanged, this, [this] { ShowDocumentState(); });
    // Every user command ends in one place: a failed one is taken back whole,
    // a finished one becomes an undo step of what it changed.
    AddCommandObserver(this, [this](const QString& what, bool ok) {
        // With no document, or during Busy work, a command's end is neither committed nor
        // reverted. A Nudge command is committed with TCardDocument::kMergeNudge, and every other
        // command with 0.
        if (!document_ || Busy)
            return;
        if (ok)
            document_->Commit(what, what == QLatin1String("Nudge") ? TCardDocument::kMergeNudge : 0);
        else
            document_->Revert();
    });
    scrollBox_->setWidget(scrollContents_);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scrollBox_, 1);
    setCentralWidget(central);

    BuildToolBar();
    BuildMenus();
    BuildBottomBar();

    LoadPreferences();
    SetCardSizeFromInches();
    SetDefaultFontCaption();
    SetPanelPersonalInfo();
    SetChangesMade(false);
    RecentFiles = LoadRecentFiles();
    RebuildRecentMenu();
    // mkpath also succeeds when the folder already exists, so this runs harmlessly at every start.
    for (const char* sub : {"bmbrush", "saved", "bg"})
        QDir().mkpath(ProgramFolder() + QLatin1String(sub));
    // The shipped pictures go into a fresh program folder; pictures the user
    // removed later stay removed.
    const QDir::Filters files = QDir::Files | QDir::NoDotAndDotDot;
    // The library is installed only when both folders hold no files. One of them holding a single
    // file is enough to skip the copy.
    if (QDir(ProgramFolder() + QStringLiteral("bg")).isEmpty(files) &&
        QDir(ProgramFolder() + QStringLiteral("bmbrush")).isEmpty(files))
        InstallArtLibrary(ArtLibraryFolder());
    TPersonalInformation::HelpHook = [](int topic) { ShowHelpTopic(topic); };
    TLoadBackGround::HelpHook = [](int topic) { ShowHelpTopic(topic); };

    AddControlHelp();
    // Installed on the application, so the filter sees key events of every widget, not only of
    // this window.
    qApp->installEventFilter(this);
    InstallHelpKey(this);
    // The height adds the menu bar's own height, so the card area keeps the same size whatever the
    // menu bar height is.
    resize(622, 404 + menuBar()->sizeHint().height());
}

TMainScreen::~TMainScreen()
{
    // The observer is removed first, so no command end can reach a window that is being torn down.
    RemoveCommandObserver(this);
    qApp->removeEventFilter(this);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    // Clears the selection before the elements are deleted. The loop below ends only because
    // deleting an element removes it from owner_'s list.
    BusinessCardPanel->ClearSelection();
    // The elements go before the panel they sit on.
    while (!owner_.Components().empty())
        delete owner_.Components().back();
}

QAction* TMainScreen::Action(const QString& objectName) const
{
    // Looks the action up by object name and gives null when none has it. Callers call through the
    // result directly, so the names they pass must exist.
    return findChild<QAction*>(objectName);
}

QPushButton* TMainScreen::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Fills the tool bar: the exclusive drawing tools first, then the assistant, the Grid and Snap
// toggles, and the background art button.
void TMainScreen::BuildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFixedHeight(38);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools_ = new QActionGroup(this);
    tools_->setExclusive(true);
    for (const ToolInfo& t : kTools) {
        QAction* a = bar->addAction(ToolIcon(t.state), QString::fromLatin1(t.caption));
        a->setObjectName(QString::fromLatin1(t.name));
        a->setToolTip(Lines(t.hint));
        a->setWhatsThis(Lines(t.hint));
        a->setCheckable(true);
        a->setData(int(t.state));
        a->setChecked(t.state == psPointing);
        // The pointer tool is always enabled. Any other tool is enabled only when the panel can
        // create its element.
        if (t.state != psPointing && !TGBusinessCardPanel32::CanCreate(t.state)) {
            // A tool that would create nothing stays off until its element exists.
            a->setEnabled(false);
            a->setToolTip(Lines(t.hint) + QStringLiteral("\n(not available yet)"));
        }
        tools_->addAction(a);
        // The state is copied into the handler, so each button keeps its own value after the loop
        // moves on.
        const TLPanelState state = t.state;
        connect(a, &QAction::triggered, this, [this, state] { SetTool(state); });
    }
    bar->addSeparator();
    QAction* assist = bar->addAction(PaletteIcon("tips"), QStringLiteral("Quick Tips"));
    assist->setObjectName(QStringLiteral("AssistButton"));
    assist->setToolTip(QStringLiteral("Show the Designer Assistant"));
    AssistantWex1 = new TAssistantWex(this);
    AssistantWex1->SetTopics(MainScreenTopics());
    AssistantWex1->ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
    // The dialogs of the card's elements reach the help window through this.
    SetHelpTopicShower([](int topic) { ShowHelpTopic(topic); });
    connect(assist, &QAction::triggered, this, [this] { AssistantWex1->Show(); });
    QAction* grid = bar->addAction(PaletteIcon("grid"), QStringLiteral("Grid"));
    grid->setObjectName(QStringLiteral("ShowGrid"));
    grid->setToolTip(QStringLiteral("Show grid"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, this, [this](bool on) { BusinessCardPanel->SetShowGrid(on); });
    QAction* snap = bar->addAction(PaletteIcon("snap"), QStringLiteral("Snap"));
    snap->setObjectName(QStringLiteral("SnapToGrid"));
    snap->setToolTip(QStringLiteral("Snap to Grid"));
    snap->setCheckable(true);
    connect(snap, &QAction::toggled, this, [this](bool on) { BusinessCardPanel->SetSnapToGrid(on); });
    QAction* art = bar->addAction(PaletteIcon("background"), QStringLiteral("Background"));
    art->setObjectName(QStringLiteral("SetBackgroundArtButton"));
    art->setToolTip(QStringLiteral("Set or change background art"));
    connect(art, &QAction::triggered, this,
            [this] { RunUserCommand(QStringLiteral("Background Art"), [this] { mnuSetorChangeBackgroundArtClick(); }); });
}

void TMainScreen::BuildMenus()
{
    // Adds a menu entry. The "wired" property records whether it has a handler, and Setbuttons
    // reads it later. The command name is the caption without "&" and "...", so "Save &As..." runs
    // as "Save As".
    auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> action) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("wired", bool(action));
        if (action) {
            const QString what = QString::fromLatin1(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed();
            connect(a, &QAction::triggered, this, [action, what] { RunUserCommand(what, action); });
        } else {
            a->setEnabled(false); // arrives with printing and picture export
        }
        return a;
    };
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    add(fileMenu_, "New1", "&New", [this] { New1Click(); });
    add(fileMenu_, "Open1", "&Open", [this] { Open1Click(); });
    add(fileMenu_, "Delete1", "&Delete", [this] { Delete1Click(); });
    fileMenu_->addSeparator();
    add(fileMenu_, "mnuSave", "Save", [this] { mnuSaveClick(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    add(fileMenu_, "mnuSaveAs", "Save &As...", [this] { mnuSaveAsClick(); });
    // Passed with no handler, so the entry is disabled and marked as not wired.
    add(fileMenu_, "mnuSaveAsBitmap", "Save As Bitmap", {});
    add(fileMenu_, "mnuSaveAsJPG", "Save As JPG", {});
    fileMenu_->addSeparator();
    add(fileMenu_, "mnuPrint", "&Print", [this] { mnuPrintClick(); });
    add(fileMenu_, "mnuPreview", "Pre&view", [this] { mnuPreviewClick(); });
    fileMenu_->addSeparator();
    add(fileMenu_, "mnuPrinterSetup", "Printer S&etup", [this] { mnuPrinterSetupClick(); });
    add(fileMenu_, "mnuPrinterFineTuning", "Printer Fine &Tuning", [this] { mnuPrinterFineTuningClick(); });
    add(fileMenu_, "mnuPrintOutlineTestPage", "Print O&utline Test Page", [this] { mnuPrintOutlineTestPageClick(); });
    fileMenu_->addSeparator();
    // Exit runs as a user command too. The close goes through closeEvent, which may still stop it.
    add(fileMenu_, "Exit1", "E&xit", [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // "Undo <what>" and "Redo <what>", enabled while there is a step.
    QAction* undo = document_->UndoStack().createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuUndo"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction* redo = document_->UndoStack().createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuRedo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // This caption is a placeholder. SetDefaultFontCaption replaces it with the name of the
    // current font.
    add(edit, "mnuDefaultFont", "&Default Font - ", [this] { mnuDefaultFontClick(); });
    add(edit, "PersonalInformation1", "&Personal Information", [this] { PersonalInformation1Click(); });
    add(edit, "mnuSetorChangeBackgroundArt", "&Set or Change Background Art",
        [this] { mnuSetorChangeBackgroundArtClick(); });
    edit->addSeparator();
    add(edit, "ChangeCardLayout1", "Change Business Card Layout", [this] { ChangeCardLayout1Click(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, "Contents1", "&Contents", [] { ShowHelpContents(); });
    add(help, "About1", "&About", [this] { About1Click(); });
    add(help, "ConfigurationInformation1", "Configuration Information", [this] {
        // Shows the panel's current font and the stored print nudges.
        ShowConfigurationInformation(DefaultFontOf(BusinessCardPanel->Font()), Prefs.Nudges);
    });
    add(help, "TechnicalSupport1", "Technical Support", [] { ShowHelpTopic(HelpTopic::TechnicalSupport); });
    add(help, "FrequentlyAskedQuestions1", "Frequently Asked Questions",
        [] { ShowHelpTopic(HelpTopic::FrequentlyAskedQuestions); });
    help->addSeparator();
    add(help, "VisitOurInternetWebsite1", "Visit Our Internet Website", [] { OpenWebSite(); });
}

// The bottom bar goes below the scroll box in the central column. It holds the zoom spinner, the
// zoom caption and the command buttons, and a stretch pushes the buttons to the right.
void TMainScreen::BuildBottomBar()
{
    auto* bar = new QFrame(centralWidget());
    bar->setObjectName(QStringLiteral("BottomBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(47);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    // The cast relies on the constructor having given the central widget a QVBoxLayout.
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(bar);

    auto* spinner = new QWidget(bar);
    spinner->setObjectName(QStringLiteral("ZoomSpinner"));
    spinner->setToolTip(Lines("Press plus (+) or minus (-) to \rincrease or decrease the zoom percentage"));
    auto* spinLayout = new QVBoxLayout(spinner);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    auto* up = new QToolButton(spinner);
    up->setObjectName(QStringLiteral("ZoomSpinnerUp"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(spinner);
    down->setObjectName(QStringLiteral("ZoomSpinnerDown"));
    down->setArrowType(Qt::DownArrow);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { ZoomSpinnerUpClick(); });
    connect(down, &QToolButton::clicked, this, [this] { ZoomSpinnerDownClick(); });
    row->addWidget(spinner);

    auto* zoomBox = new QFrame(bar);
    zoomBox->setFrameShape(QFrame::Panel);
    zoomBox->setFrameShadow(QFrame::Sunken);
    auto* zoomLayout = new QVBoxLayout(zoomBox);
    zoomLayout->setContentsMargins(6, 2, 6, 2);
    zoomLayout->addWidget(new QLabel(QStringLiteral("Zoom:"), zoomBox));
    zoomCaption_ = new QLabel(QStringLiteral("100%"), zoomBox);
    zoomCaption_->setObjectName(QStringLiteral("ZoomCaption"));
    zoomCaption_->setStyleSheet(QStringLiteral("color: navy"));
    zoomLayout->addWidget(zoomCaption_);
    row->addWidget(zoomBox);
    row->addStretch(1);

    // Captures by reference only this and bar, which live longer than the calls to this lambda
    // inside the function.
    auto button = [&](const char* name, const char* caption, std::function<void()> action) {
        auto* b = new QPushButton(QString::fromLatin1(caption), bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("wired", bool(action));
        if (action) {
            // "&Print" runs as "Print". The name is taken once, so the Save button keeps "Save as"
            // as its command name after ShowDocumentState changes its text.
            const QString what = b->text().remove(QLatin1Char('&'));
            connect(b, &QPushButton::clicked, this, [action, what] { RunUserCommand(what, action); });
        }
        // The style's wide minimum for push buttons would make the bar, with
        // Save and Cancel shown, wider than the window: each button is as
        // wide as its caption needs.
        b->setFixedWidth(std::max(kBottomButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 16));
        row->addWidget(b);
        return b;
    };
    // Save and Cancel stay hidden until the design has changes (ShowDocumentState). Print and
    // Preview stay disabled until Setbuttons finds a printer.
    QPushButton* save = button("Savebutton", "Save as", [this] { SavebuttonClick(); });
    save->setDefault(true);
    save->setVisible(false);
    button("Cancelbutton", "Cancel", [this] { CancelbuttonClick(); })->setVisible(false);
    button("PrintButton", "&Print", [this] { mnuPrintClick(); })->setEnabled(false);
    button("Previewbutton", "Pre&view", [this] { mnuPreviewClick(); })->setEnabled(false);
    button("Helpbutton", "&Help", [] { ShowHelpTopic(HelpTopic::MainWindow); });
    // The fixed width of 26 replaces the width the lambda gave.
    button("MouseHelpButton", "?", [] { QWhatsThis::enterWhatsThisMode(); })->setFixedWidth(26);
    button("CloseButton", "E&xit", [this] { close(); });
}

// Attaches "What's This" texts to the controls, looking each one up by object name. An entry whose
// name matches no widget and no action gets no help.
void TMainScreen::AddControlHelp()
{
    struct Help {
        const char* name;
        const char* text;
    };
    static constexpr Help kHelp[] = {
        {"Pointerbutton", "Selection tool: click an object to select it, Shift+click to add more, or drag a "
                          "rubber band around several. Drag to move; drag a handle to resize; use the arrow keys "
                          "to nudge (Shift+arrows resize)."},
        {"DrawLabelButton", "Text tool: drag a box on the card to place a line of text."},
        {"DrawMLTextButton", "Multi-line text tool: drag a box for a paragraph that wraps inside it."},
        {"DrawSymbolButton", "Symbol tool: place a symbol chosen from a symbol font."},
        {"DrawRectanglebutton", "Rectangle tool: drag on the card to draw a rectangle. A click alone makes a small one."},
        {"DrawEllipseButton", "Ellipse tool: drag on the card to draw an ellipse or circle."},
        {"DrawRoundrectbutton", "Round Rectangle tool: drag on the card to draw a rectangle with rounded corners."},
        {"DrawLinebutton", "Line tool: drag to place a line. It starts vertical; right-click it to change its "
                           "style, colour and thickness."},
        {"DrawImageButton", "Clip Art tool: place a picture from the clip-art library."},
        {"DrawSupershape", "Supershape tool: stars, polygons and other shapes with gradient or texture fills and "
                           "shadows."},
        {"DrawRichText", "Rich Text tool: text with mixed fonts, colours and styles."},
        {"DrawSuperTextButton", "SuperText tool: special-effects text filled with gradients or bitmaps."},
        {"DrawCircleTextbutton", "CircleText tool: text laid around a circle or part of one."},
        {"AssistButton", "Quick Tips: opens the assistant with short answers to common questions."},
        {"ShowGrid", "Shows or hides the grid dots on the card."},
        {"SnapToGrid", "When down, moved and resized objects snap to the grid."},
        {"SetBackgroundArtButton", "Chooses a background picture for the card, or removes it."},
        {"ZoomSpinner", "Zooms the card in or out in steps of 10 percent, from 100 to 150 percent. The plus "
                        "and minus keys of the keypad do the same."},
        {"ZoomCaption", "The current zoom of the card on screen. Printing always uses the real size."},
        {"Savebutton", "Saves the changes to the design (asks for a name when it has none yet)."},
        {"Cancelbutton", "Throws away every change since the design was last saved."},
        {"PrintButton", "Prints the card on the selected positions of the card sheets."},
        {"Previewbutton", "Shows how the printed sheet will look."},
        {"Helpbutton", "Opens the help for the main window."},
        {"MouseHelpButton", "Click this, then click any control to see what it does."},
        {"CloseButton", "Closes Pennaro (asks first when the design has unsaved changes)."},
        {"ScrollBox1", "The work area. Click beside the card to clear the selection."},
    };
    for (const Help& h : kHelp) {
        const QString name = QString::fromLatin1(h.name);
        const QString text = QString::fromLatin1(h.text);
        QWidget* control = findChild<QWidget*>(name);
        // A tool bar entry is a QAction, not a widget. Its text goes on the action, and the button
        // that shows it on a tool bar gets the help too (the last tool bar found wins).
        if (control == nullptr)
            if (QAction* action = Action(name)) {
                action->setWhatsThis(text);
                for (QToolBar* bar : findChildren<QToolBar*>())
                    if (QWidget* w = bar->widgetForAction(action))
                        control = w;
            }
        if (control != nullptr)
            AddWhatsThis(control, text);
    }
}

// Checking the matching button unchecks the others, because the group is exclusive. Called for
// button clicks and also after a drop, so the bar always shows the panel's tool.
void TMainScreen::SetTool(TLPanelState state)
{
    BusinessCardPanel->SetPanelState(state);
    for (QAction* a : tools_->actions())
        if (a->data().toInt() == int(state))
            a->setChecked(true);
}

void TMainScreen::SelectAllLabels()
{
    // One entry per card position, all selected. For example, 2 across and 5 down give 10 true
    // entries. A negative count is clamped to 0, which gives an empty selection.
    SelectedPositions.assign(static_cast<std::size_t>(std::max(0, Prefs.Layout.Across)) *
                                 static_cast<std::size_t>(std::max(0, Prefs.Layout.Down)),
                             true);
}

void TMainScreen::LoadPreferences()
{
    // Loading also puts the stored default font on the panel's font, so new elements use it.
    Prefs = pennaro::LoadPreferences();
    ApplyDefaultFont(Prefs.DefaultFont, BusinessCardPanel->Font());
}

void TMainScreen::SavePreferences()
{
    // The panel's font is copied into the preferences first, so the saved default font is the one
    // in use.
    Prefs.DefaultFont = DefaultFontOf(BusinessCardPanel->Font());
    pennaro::SavePreferences(Prefs);
}

void TMainScreen::SetPanelPersonalInfo()
{
    // Copies by index, so the panel's PersonalInfo must have at least as many entries as the
    // preferences.
    for (std::size_t i = 0; i < Prefs.PersonalInfo.size(); ++i)
        BusinessCardPanel->PersonalInfo[i] = Prefs.PersonalInfo[i];
}

void TMainScreen::SetDefaultFontCaption()
{
    const DefaultFontSetting f = DefaultFontOf(BusinessCardPanel->Font());
    // For example, Arial 8 bold gives "Default Font: Arial, 8 pt , bold".
    QString caption = QStringLiteral("Default Font: %1, %2 pt ").arg(f.Name).arg(f.Size);
    if (f.Bold)
        caption += QStringLiteral(", bold");
    if (f.Italic)
        caption += QStringLiteral(", italic");
    if (f.Underline)
        caption += QStringLiteral(", underline");
    // The menu shows "&" as the access-key marker: a face name keeps its own.
    Action(QStringLiteral("mnuDefaultFont"))->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TMainScreen::ResizeScrollContents()
{
    // The panel sits at (10, 8), so this leaves the same margin on the right and at the bottom: 10
    // + 10 across and 8 + 8 down.
    scrollContents_->resize(BusinessCardPanel->width() + 20, BusinessCardPanel->height() + 16);
}

void TMainScreen::SetCardSizeFromInches()
{
    // The card size is set while the scale is 1, and then the previous zoom is put back. So the
    // size comes from the layout in inches, not from the zoomed view.
    const float zoom = BusinessCardPanel->Scale();
    if (zoom != 1.0f)
        BusinessCardPanel->SetScale(1.0f);
    BusinessCardPanel->resize(CardPanelSize(Prefs.Layout, PixelsPerInch()));
    if (zoom != 1.0f)
        BusinessCardPanel->SetScale(zoom);
    ResizeScrollContents();
    BusinessCardPanel->update();
}

void TMainScreen::SetChangesMade(bool flag)
{
    // Sets the flag on the document and then refreshes the buttons, which show the state right
    // away.
    document_->SetChanged(flag);
    ShowDocumentState();
}

// Brings the window in line with the document: the background picture, the Save and Cancel
// buttons, the Save caption and the Save menu entry.
void TMainScreen::ShowDocumentState()
{
    // The card shows the document's background art (also after an undo).
    if (BackgroundFileName() != shownBackground_) {
        shownBackground_ = BackgroundFileName();
        // An empty name gives a null image, which takes the picture off the card. Because of the
        // comparison above, the picture is loaded again only when the name changes.
        const QImage art = shownBackground_.isEmpty() ? QImage() : LoadBackgroundPicture(shownBackground_);
        BusinessCardPanel->SetColorPicture(art);
    }
    const bool flag = ChangesMade();
    QPushButton* save = Button(QStringLiteral("Savebutton"));
    save->setVisible(flag);
    Button(QStringLiteral("Cancelbutton"))->setVisible(flag);
    // A design with no file name shows "Save As", since saving will then ask for a name.
    save->setText(CurrentFileName().isEmpty() ? QStringLiteral("Save As") : QStringLiteral("Save"));
    Action(QStringLiteral("mnuSave"))->setEnabled(!CurrentFileName().isEmpty());
}

void TMainScreen::Setbuttons()
{
    Action(QStringLiteral("mnuSave"))->setEnabled(!CurrentFileName().isEmpty());
    // For example, "/home/cards/shop.pnr" gives the title "Pennaro - shop.pnr".
    setWindowTitle(CurrentFileName().isEmpty() ? QStringLiteral("Pennaro")
                                             : QStringLiteral("Pennaro - ") + QFileInfo(CurrentFileName()).fileName());
    // A printing command is offered when a printer is ready and the command
    // has its work.
    for (const char* name : {"mnuPrint", "mnuPreview", "mnuPrinterSetup", "mnuPrinterFineTuning",
                             "mnuPrintOutlineTestPage"}) {
        QAction* a = Action(QString::fromLatin1(name));
        // Entries added without a handler stay disabled even when a printer is ready.
        a->setEnabled(PrinterAvailable && a->property("wired").toBool());
    }
    for (const char* name : {"PrintButton", "Previewbutton"}) {
        QPushButton* b = Button(QString::fromLatin1(name));
        b->setEnabled(PrinterAvailable && b->property("wired").toBool());
    }
}

void TMainScreen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs the start-up work. Later shows pass straight through.
    if (!activated_)
        FormActivate();
}

// Start-up work that needs the window on screen: restore its placement, size the card, reopen the
// last design, install the change handler, end Busy and check for a printer. The activated_ guard
// makes it run once.
void TMainScreen::FormActivate()
{
    BusinessCardPanel->update();
    if (activated_)
        return;
    activated_ = true;
    RestoreFormPlacement(*this, [](QWidget& w) { CenterForm(&w); });
    // Lets the restored placement take effect before the card is sized.
    QCoreApplication::processEvents();
    BusinessCardPanel->SetShape(lsRectangle);
    SetCardSizeFromInches();
    // Only a design file is reopened: a name that now leads to a device or a
    // FIFO must not keep the window from starting.
    if (!RecentFiles.isEmpty() && IsRegularFile(RecentFiles.first()))
        OpenBCFile(RecentFiles.first());
    // Clears the changed state the open may have left. The second call below also covers changes
    // raised by events processed after the change handler is installed.
    SetChangesMade(false);
    QCoreApplication::processEvents();
    // Installed only after the open, and it is silent while Busy. So only the user's edits reach
    // the document as changes.
    BusinessCardPanel->LabelChangedEvent = [this](TGBasePanel*) {
        if (!Busy)
            document_->NoteChange();
    };
    SetChangesMade(false);
    Busy = false;
    // With messages: at start-up the user learns why printing is not offered.
    PrinterAvailable = PrinterReady(true);
    Setbuttons();
}

// Reports whether a printer and a default printer exist. The SystemPrinters and DefaultPrinter
// hooks replace the system queries when set.
bool TMainScreen::PrinterReady(bool withMessages)
{
    try {
        QStringList printers = SystemPrinters ? SystemPrinters() : QPrinterInfo::availablePrinterNames();
        QString fallback;
        // Without the hook, the PDF printer is always in the list and is the default when the
        // system names none. Then the checks below never fail for lack of printers.
        if (!SystemPrinters) {
            printers << kPdfPrinterName;
            fallback = kPdfPrinterName;
        }
        if (printers.isEmpty()) {
            if (withMessages)
                ShowInformation(QStringLiteral("There are no installed printers.\nUnable to perform printer related operations"));
            // With the hooks set there is no fallback. An empty list or an empty default ends here
            // with false.
            return false;
        }
        QString chosen = DefaultPrinter ? DefaultPrinter() : QPrinterInfo::defaultPrinterName();
        if (chosen.isEmpty())
            chosen = fallback;
        if (chosen.isEmpty()) {
            if (withMessages)
                ShowInformation(QStringLiteral("There is no default printer selected.\nUnable to perform printer related operations"));
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // The print service could not be asked: printing is not offered.
        return false;
    }
}

void TMainScreen::closeEvent(QCloseEvent* event)
{
    // CheckSaveNeeded gives false when the user cancels Save As or a save fails. Then the window
    // stays open with its changes.
    if (!CheckSaveNeeded()) {
        event->ignore();
        return;
    }
    SaveFormPlacement(*this);
    event->accept();
    // Closed is emitted only after the close has been accepted.
    emit Closed();
}

bool TMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the scroll box beside the card clears the selection.
    if (watched == scrollContents_ && event->type() == QEvent::MouseButtonPress) {
        BusinessCardPanel->ClearSelection();
        // Returns false so the click still reaches the scroll area.
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys are handled only for widgets in this window while it is active, so dialogs keep their
    // own keys.
    if (w == nullptr || w->window() != this || !isActiveWindow())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        QScrollBar* v = scrollBox_->verticalScrollBar();
        switch (key->key()) {
        // Page Up and Page Down move the vertical scroll bar by a single step, not by a page.
        case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
        case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
        case Qt::Key_Home: v->triggerAction(QAbstractSlider::SliderToMinimum); return true;
        case Qt::Key_End: v->triggerAction(QAbstractSlider::SliderToMaximum); return true;
        default: return false;
        }
    }
    // The keypad's plus and minus zoom; the main keyboard's do not.
    if (key->modifiers().testFlag(Qt::KeypadModifier) && !key->isAutoRepeat()) {
        if (key->key() == Qt::Key_Plus) {
            ZoomSpinnerUpClick();
            return true;
        }
        if (key->key() == Qt::Key_Minus) {
            ZoomSpinnerDownClick();
            return true;
        }
    }
    return false;
}

void TMainScreen::Zoom(float factor)
{
    // Busy keeps the selection clearing and rescaling from counting as changes to the design.
    Busy = true;
    BusinessCardPanel->ClearSelection();
    BusinessCardPanel->SetScale(factor);
    // For example, a factor of 1.2 shows "120%".
    zoomCaption_->setText(QStringLiteral("%1%").arg(Round(static_cast<long double>(factor) * 100)));
    ResizeScrollContents();
    QCoreApplication::processEvents();
    Busy = false;
}

void TMainScreen::ZoomSpinnerUpClick()
{
    // The factor is single precision: 1.0 + 5 x 0.1 lies just above 1.5, so
    // the steps end at 150 %.
    const float factor = BusinessCardPanel->Scale();
    // The check is inclusive. From 1.5 the step is taken only when the stored value lies at or
    // below 1.5.
    if (factor <= 1.5f)
        Zoom(factor + 0.1f);
}

void TMainScreen::ZoomSpinnerDownClick()
{
    const float factor = BusinessCardPanel->Scale();
    // From 1.1 one more step leads to 1.0. A factor below 1.1 stops here, so the zoom goes no
    // lower than 100 %.
    if (factor >= 1.1f)
        Zoom(factor - 0.1f);
}

QString TMainScreen::SavedFolder() const
{
    // The folder the start-up creates ("saved"; names are case-sensitive here).
    return ProgramFolder() + QStringLiteral("saved/");
}

QString TMainScreen::ProposedDesignName(const QString& folder)
{
    const QDir dir(folder);
    for (int n = 10001; n <= 99999; ++n) {
        // n % 10000 runs from 0001 to 9999 and then 0000, so BC0000.PNR is tried last. When every
        // name is taken the result is empty.
        const QString name = QStringLiteral("BC%1.PNR").arg(n % 10000, 4, 10, QLatin1Char('0'));
        if (!dir.exists(name))
            return name;
    }
    return QString();
}

// Gives true when the calling command may go on. That is the case when there are no changes, when
// the user declines to save (the changes are dropped), or when the save succeeds.
bool TMainScreen::CheckSaveNeeded()
{
    if (!ChangesMade() || !AskYesNo(QStringLiteral("Save changes?"), QStringLiteral("Save")))
        return true;
    if (CurrentFileName().isEmpty()) {
        // Cancelling the Save As dialog keeps the changes and stops the
        // command that asked, rather than losing the work.
        if (!mnuSaveAsClick())
            return false;
        SetChangesMade(false);
        return true;
    }
    try {
        // A failed save shows its message and gives false, so the command that asked stops and the
        // changes stay.
        SaveBCFile(CurrentFileName());
    } catch (const Exception& e) {
        ShowInformation(e.Message());
        return false;
    }
    return true;
}

void TMainScreen::New1Click()
{
    if (!CheckSaveNeeded())
        return;
    // Busy keeps the clearing from raising change notices or undo steps.
    Busy = true;
    document_->Clear();
    BusinessCardPanel->ClearColorPicture();
    BusinessCardPanel->update();
    Busy = false;
    // Setbuttons updates the title and the printing entries for the design, which now has no file
    // name.
    Setbuttons();
}

QString TMainScreen::ChooseDesignFile(const QString& title)
{
    FileDialogRequest request;
    request.title = title;
    request.folder = SavedFolder();
    request.filter = QStringLiteral("PNR File|*.pnr");
    const QString path = ExecuteFileDialog(request);
    if (path.isEmpty())
        return QString();
    // The suffix check ignores case: "card.pnr" passes, while "card.txt" shows the message and
    // gives an empty path.
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("PNR")) {
        ShowInformation(QStringLiteral("Must be a PNR (Pennaro) file"));
        return QString();
    }
    return path;
}

void TMainScreen::Open1Click()
{
    if (!CheckSaveNeeded())
        return;
    const QString path = ChooseDesignFile(QStringLiteral("Open Business Card"));
    if (!path.isEmpty())
        OpenBCFile(path);
}

// The path is taken by value, because a caller may pass an entry of RecentFiles and the list is
// changed below.
void TMainScreen::OpenBCFile(QString path)
{
    // Opening is all or nothing: the whole file is read and checked before
    // anything of the open design changes, so a damaged or foreign file
    // leaves the design, its name, its companion and its changed state as
    // they were.
    Busy = true;
    try {
        // The panel is hidden while the document loads and shown again on both paths.
        BusinessCardPanel->hide();
        document_->Load(path);
    } catch (const Exception&) {
        BusinessCardPanel->show();
        Busy = false;
        ShowInformation(QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly corrupted, possibly not a PNR file"));
        return;
    }
    // Text elements fit their boxes to their text when first drawn, and a
    // box that changes raises a change notice. Drawing the card once here,
    // while Busy, settles that on every path: at start-up the window cannot
    // paint yet, and its first paint would come after Busy has ended and
    // mark the design changed.
    (void)BusinessCardPanel->CreateCardBitmap();
    BusinessCardPanel->show();
    // The opened file becomes a recent file, and the list is stored and the menu rebuilt.
    AddRecentFile(RecentFiles, path);
    StoreRecentFiles();
    QCoreApplication::processEvents();
    // Still inside Busy, so the events processed just above cannot leave the freshly opened design
    // marked as changed.
    SetChangesMade(false);
    Busy = false;
    Setbuttons();
    BusinessCardPanel->update();
}

// Loads a design from bytes with its file name and background. Any failure is passed on to the
// caller after the panel is shown again and Busy is ended.
void TMainScreen::OpenRecoveredDesign(const QByteArray& design, const QString& fileName, const QString& background)
{
    Busy = true;
    try {
        BusinessCardPanel->hide();
        document_->Restore(design, fileName, background);
    } catch (...) {
        BusinessCardPanel->show();
        Busy = false;
        throw;
    }
    // As after opening: text boxes settle while Busy, so the first paint
    // raises no change notice.
    (void)BusinessCardPanel->CreateCardBitmap();
    BusinessCardPanel->show();
    QCoreApplication::processEvents();
    Busy = false;
    // The changed state is left as Restore set it. Only the buttons and the background are brought
    // in line with it.
    ShowDocumentState();
    Setbuttons();
    BusinessCardPanel->update();
}

void TMainScreen::RebuildRecentMenu()
{
    // The old entries go later: one of them may be running this very rebuild.
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        // Clearing the name stops Action and findChild from finding the old entry before it is
        // deleted.
        a->setObjectName(QString());
        a->deleteLater();
    }
    recentActions_.clear();
    // The separator is created once, at the end of the File menu. It is hidden while the list is
    // empty.
    if (recentSeparator_ == nullptr)
        recentSeparator_ = fileMenu_->addSeparator();
    recentSeparator_->setVisible(!RecentFiles.isEmpty());
    for (qsizetype i = 0; i < RecentFiles.size(); ++i) {
        const QString path = RecentFiles[i];
        // For example, the first entry reads "&1 /home/cards/shop.pnr", with 1 as its access key.
        QAction* a = fileMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, path] {
            // Opening the file lets events run, which deletes this entry and
            // this handler: work from copies.
            TMainScreen* self = this;
            const QString file = path;
            // The path leaves the list first. A successful open adds it back through OpenBCFile,
            // and a file that no longer exists stays off the list.
            self->RecentFiles.removeAll(file);
            self->RebuildRecentMenu();
            self->RecentFileClick(file);
        });
        recentActions_.push_back(a);
    }
}

void TMainScreen::StoreRecentFiles()
{
    pennaro::StoreRecentFiles(RecentFiles);
    RebuildRecentMenu();
}

void TMainScreen::RecentFileClick(const QString& path)
{
    // When the user cancels the save, the path that the menu handler removed is added back.
    if (!CheckSaveNeeded()) {
        // The command stopped: the entry stays on the list.
        AddRecentFile(RecentFiles, path);
        RebuildRecentMenu();
        return;
    }
    if (QFile::exists(path))
        OpenBCFile(path);
    else
        ShowInformation(path + QStringLiteral(" no longer exists"));
}

// Saves with the scale at 1, so the stored design has the card's real size and not the zoomed one.
// The zoom comes back on both paths, and a failure is passed on to the caller.
void TMainScreen::SaveBCFile(const QString& path)
{
    const float zoom = BusinessCardPanel->Scale();
    if (zoom != 1.0f)
        BusinessCardPanel->SetScale(1.0f);
    try {
        document_->Save(path);
    } catch (...) {
        if (zoom != 1.0f)
            BusinessCardPanel->SetScale(zoom);
        throw;
    }
    if (zoom != 1.0f)
        BusinessCardPanel->SetScale(zoom);
}

void TMainScreen::mnuSaveClick()
{
    // Stray elements are removed before the check, so they go even when nothing is saved.
    BusinessCardPanel->RemoveStrayElements();
    if (CurrentFileName().isEmpty()) {
        // A design with no name cannot be saved here. The Save menu entry is disabled then, and
        // the Save button goes to Save As.
        Beep();
        return;
    }
    try {
        SaveBCFile(CurrentFileName());
    } catch (const Exception& e) {
        // The design stays changed: nothing was saved.
        ShowInformation(e.Message());
    }
}

// Asks for a name and saves. Gives true only when the file was written; the changed state is
// cleared and the recent list updated only in that case.
bool TMainScreen::mnuSaveAsClick()
{
    BusinessCardPanel->RemoveStrayElements();
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save As");
    request.folder = SavedFolder();
    request.filter = QStringLiteral("PNR File|*.PNR");
    request.defaultSuffix = QStringLiteral("PNR");
    request.proposedName =
        CurrentFileName().isEmpty() ? ProposedDesignName(request.folder) : QFileInfo(CurrentFileName()).fileName();
    const QString path = ExecuteFileDialog(request);
    bool saved = false;
    if (!path.isEmpty()) {
        const QString previous = CurrentFileName();
        try {
            SaveBCFile(path);
            SetChangesMade(false);
            AddRecentFile(RecentFiles, path);
            StoreRecentFiles();
            saved = true;
        } catch (const Exception& e) {
            ShowInformation(e.Message());
        }
    }
    Setbuttons();
    return saved;
}

void TMainScreen::SavebuttonClick()
{
    if (CurrentFileName().isEmpty())
        mnuSaveAsClick();
    else
        mnuSaveClick();
}

void TMainScreen::Delete1Click()
{
    // The file is chosen in the dialog; the open design is not touched, even when it is the file
    // deleted.
    const QString path = ChooseDesignFile(QStringLiteral("Delete Business Card"));
    if (path.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Delete ") + path + QStringLiteral("?"), QStringLiteral("CONFIRM")))
        return;
    RemoveFile(path);
    // The companion file that belongs to the design goes with it.
    RemoveFile(CompanionFileName(path));
}

void TMainScreen::CancelbuttonClick()
{
    if (!AskYesNo(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    const QString current = CurrentFileName();
    // Busy keeps the clearing from becoming an undo step.
    Busy = true;
    document_->Clear();
    BusinessCardPanel->ClearColorPicture();
    Busy = false;
    // A named design is read back from its file. An unnamed one stays empty.
    if (!current.isEmpty())
        OpenBCFile(current);
    SetChangesMade(false);
    BusinessCardPanel->update();
}

void TMainScreen::mnuDefaultFontClick()
{
    TFont chosen;
    chosen.Assign(BusinessCardPanel->Font());
    if (ExecuteFontDialog(chosen))
        BusinessCardPanel->Font().Assign(chosen);
    // The caption is refreshed and the preferences are saved even when the font dialog is
    // cancelled. The note is shown in both cases too.
    SetDefaultFontCaption();
    SavePreferences();
    ShowInformation(Lines("Note: the default font is used for NEW objects only.\rTo change the font of an existing "
                          "object, click it\rwith the RIGHT MOUSE BUTTON and select FONT"));
}

void TMainScreen::ChangeCardLayout1Click()
{
    // Reloads the preferences, so the dialog starts from the stored layout.
    LoadPreferences();
    TEditCardLayout dialog(this);
    dialog.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
    CenterForm(&dialog);
    dialog.SetLayout(Prefs.Layout);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Prefs.Layout = dialog.Layout();
    SavePreferences();
    // The new layout gives the card a new size on screen.
    SetCardSizeFromInches();
}

void TMainScreen::PersonalInformation1Click()
{
    // Nothing changes when the dialog gives no texts.
    if (std::optional<PersonalInfoTexts> texts = EditPersonalInformation()) {
        Prefs.PersonalInfo = *texts;
        SetPanelPersonalInfo();
    }
}

void TMainScreen::mnuSetorChangeBackgroundArtClick()
{
    const BackgroundArtChoice choice = SetOrChangeBackgroundArt(BackgroundFileName(), *BusinessCardPanel);
    // Cancel, or a picture that fails to load, leaves Changed false, and then the document is not
    // touched.
    if (!choice.Changed)
        return;
    // Recording the name in the document lets the command's end commit it as an undo step.
    document_->SetBackgroundFileName(choice.FileName);
    BusinessCardPanel->update();
}

// The printer is created on first use and kept for the life of the window, so the printer, paper
// and copies chosen stay between commands.
TReportPrinter& TMainScreen::MainReportPrinter()
{
    if (!printer_) {
        printer_ = std::make_unique<TReportPrinter>();
        printer_->SetTitle(QStringLiteral("Pennaro"));
    }
    return *printer_;
}

void TMainScreen::mnuPrinterSetupClick()
{
    MainReportPrinter().PrinterSetupDialog(this);
}

// Asks for the card positions, the printer and the number of sheets. Gives false when the user
// cancels, leaving the earlier choices as they were.
bool TMainScreen::DoPageSetup()
{
    TSelectSpecificLabels dialog(this);
    dialog.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
    dialog.ShowMessage = [](const QString& text) { ShowInformation(text); };
    dialog.SetLayout(Prefs.Layout);
    // The stored selection is fitted to the current layout before the dialog shows it.
    dialog.SetSelectedPositions(FitSelection(SelectedPositions, Prefs.Layout));
    const QStringList names = TReportPrinter::PrinterNames();
    dialog.SetPrinters(std::vector<QString>(names.begin(), names.end()), MainReportPrinter().PrinterName());
    CenterForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SelectedPositions = dialog.SelectedPositions();
    MainReportPrinter().SelectPrinter(dialog.PrinterName());
    // The sheet count is kept as the printer's copy count until DoPrint reads it back.
    MainReportPrinter().SetCopies(dialog.SheetCount());
    return true;
}

void TMainScreen::mnuPrintClick()
{
    // Printing asks for the positions and printer first, then may warn about the bottom margin,
    // and prints only when neither dialog was cancelled.
    PrintToPrinter = true;
    MainReportPrinter().SetPaperSize(Prefs.Layout.Papersize);
    BusinessCardPanel->SetPreviewMode(false);
    OutlineOnly = false;
    if (!DoPageSetup())
        return;
    MainReportPrinter().RefreshMetrics();
    QCoreApplication::processEvents();
    const double bottom = MainReportPrinter().UnprintableBottom();
    if (NeedsBottomMarginWarning(bottom, SelectedPositions, Prefs.ShowBottomMarginWarning)) {
        TWarnBottomMargin warning(bottom, this);
        warning.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
        CenterForm(&warning);
        const bool go = warning.exec() == QDialog::Accepted;
        // "Don't show again" is saved even when the user then cancels the print.
        if (warning.DontShowAgain()) {
            Prefs.ShowBottomMarginWarning = false;
            SavePreferences();
        }
        if (!go)
            return;
    }
    DoPrint();
}

void TMainScreen::mnuPreviewClick()
{
    // Preview skips the page setup dialog and uses the positions and sheet count chosen last.
    PrintToPrinter = false;
    MainReportPrinter().SetPaperSize(Prefs.Layout.Papersize);
    BusinessCardPanel->SetPreviewMode(true);
    OutlineOnly = false;
    DoPrint();
}

// The outline test page prints the card outlines only. The print dialog takes the place of the
// page setup dialog.
void TMainScreen::mnuPrintOutlineTestPageClick()
{
    PrintToPrinter = true;
    OutlineOnly = true;
    TReportPrinter& printer = MainReportPrinter();
    // The print dialog asks for the PDF printer's file itself: that is the
    // one question, and it proposes a file that is not there yet.
    if (printer.IsPdfPrinter())
        printer.SetOutputFileName(pdfFile_.ProposedPath(QStringLiteral("outline test page")));
    if (!printer.PrintDialog(this))
        return;
    if (printer.IsPdfPrinter() && !printer.OutputFileName().isEmpty()) {
        pdfFile_.Remember(printer.OutputFileName());
        // The flag tells DoPrint not to ask for the output file a second time.
        pdfFileChosen_ = true;
    }
    DoPrint();
}

void TMainScreen::DoPrint()
{
    // The PDF printer writes a file: ask for it before the job starts,
    // unless the print dialog already did.
    const bool fileChosen = std::exchange(pdfFileChosen_, false);
    TReportPrinter& printer = MainReportPrinter();
    if (PrintToPrinter && printer.IsPdfPrinter() && !fileChosen) {
        // The base name of the proposed file. For example, "/home/cards/shop.pnr" gives "shop",
        // and an unnamed design gives "cards".
        const QString base = OutlineOnly ? QStringLiteral("outline test page")
                             : CurrentFileName().isEmpty() ? QStringLiteral("cards")
                                                         : QFileInfo(CurrentFileName()).completeBaseName();
        if (!pdfFile_.Ask(printer, base))
            return;
    }
    const float zoom = BusinessCardPanel->Scale();
    // Prints at the card's real size; the zoom comes back at the end.
    BusinessCardPanel->SetScale(1.0f);
    QCoreApplication::processEvents();

    CardRunSettings run = MakeRunSettings(Prefs.Layout, Prefs.Nudges.TopMarginNudge, Prefs.Nudges.LeftMarginNudge,
                                          Prefs.Nudges.VerticalSpacing, Prefs.Nudges.HorizontalSpacing);
    run.Selected = FitSelection(SelectedPositions, Prefs.Layout);
    // The sheet count comes from the printer's copies, at least 1. The copies are then set to 1,
    // so the run repeats the sheets itself and the printer does not repeat each page.
    run.SheetCount = std::max(1, MainReportPrinter().Copies());
    MainReportPrinter().SetCopies(1);
    run.OutlineOnly = OutlineOnly;
    run.Preview = !PrintToPrinter;
    CardRunHooks hooks;
    hooks.PrintElements = [this](TBaseReport& report, double x, double y) {
        BusinessCardPanel->PrintElements(report, x, y);
    };

    QByteArray recording;
    QBuffer stream(&recording);
    TReportFiler filer;
    TBaseReport* engine = &MainReportPrinter();
    // Preview sends the job to a filer that matches the printer's page and records the job into
    // memory, and nothing reaches the printer.
    if (!PrintToPrinter) {
        stream.open(QIODevice::WriteOnly);
        filer.MatchPrinter(MainReportPrinter());
        filer.SetStream(&stream);
        engine = &filer;
    }
    bool aborted = true;
    {
        TLabelPrinter status(*engine, run, hooks, PrintToPrinter, BusinessCardPanel->HasStyledElements(), this);
        status.BackgroundFileName = BackgroundFileName();
        if (PrintToPrinter && printer.IsPdfPrinter())
            status.OutputFileName = printer.OutputFileName();
        status.Confirm = [](const QString& question) { return AskYesNo(question, QStringLiteral("Pennaro")); };
        status.PrintingChanged = [this](bool on) { BusinessCardPanel->SetPrinting(on); };
        CenterForm(&status);
        status.exec();
        aborted = status.JobAborted();
    }
    // A preview is shown only for a run that finished. An aborted run shows nothing.
    if (!PrintToPrinter && !aborted) {
        stream.close();
        TPreviewForm preview(this);
        preview.setWindowTitle(QStringLiteral("Preview Business Cards"));
        preview.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
        preview.RestorePlacement = [](QWidget& w) { RestoreFormPlacement(w, [](QWidget& d) { CenterForm(&d); }); };
        preview.SavePlacement = [](QWidget& w) { SaveFormPlacement(w); };
        preview.SetRecording(recording);
        preview.resize(720, 640); // until a placement of its own is stored
        CenterForm(&preview);
        preview.exec();
    }
    BusinessCardPanel->SetScale(zoom);
}

void TMainScreen::mnuPrinterFineTuningClick()
{
    // Reloads the preferences, so the dialog starts from the stored nudges.
    LoadPreferences();
    TPrintFineTune dialog(this);
    dialog.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
    const PrintNudges& n = Prefs.Nudges;
    dialog.SetValues(FineTuneValues{n.TopMarginNudge, n.LeftMarginNudge, n.VerticalSpacing, n.HorizontalSpacing});
    CenterForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const FineTuneValues v = dialog.Values();
    // The four values go back in the same order they came from.
    Prefs.Nudges = PrintNudges{v.TopMarginNudge, v.LeftMarginNudge, v.VerticalSpacing, v.HorizontalSpacing};
    SavePreferences();
}

void TMainScreen::About1Click()
{
    // The splash form, shown modally with the version text.
    TSplashform about(kVersionText, this);
    CenterForm(&about);
    about.exec();
}

} // namespace pennaro

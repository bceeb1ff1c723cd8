/*
 * Finds the folder of the HTML help pages and shows a topic's page, or the contents page, in a
 * single parentless help window that is created on the first request and reused after that.
 * ShowHelpTopic and ShowHelpContents first turn the request into a page path. If a handler is set
 * it receives the topic and path and no window appears; otherwise Present creates, places and
 * raises the window. Links clicked in a page stay in the window when they resolve to local files
 * and go to the URL opener otherwise. The handler, the opener and the window pointer are
 * function-local statics shared by every call.
 */
#include "Help.h"

#include "controls/ShellDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

namespace pennaro {

namespace {

const QString kContentsPage = QStringLiteral("index.html");

HelpHandler& Handler()
{
    // A function-local static is built on first use, so nothing depends on the order in which
    // globals are constructed.
    static HelpHandler handler;
    return handler;
}

UrlOpener& Opener()
{
    static UrlOpener opener;
    return opener;
}

QPointer<HelpWindow>& Window()
{
    // QPointer turns null by itself when the window is destroyed, so a deleted window is created
    // again on the next request.
    static QPointer<HelpWindow> window;
    return window;
}

// The help window has no parent, so that it can stay open beside the main
// window; it goes when the application does.
void DeleteHelpWindow()
{
    // When the window is already gone the pointer is null and the delete does nothing.
    delete Window().data();
}

bool OpenUrl(const QUrl& url)
{
    // An empty opener falls back to the desktop's default handler for the address.
    return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

bool HoldsContents(const QString& folder)
{
    // A folder counts only when index.html is in it; an empty name is refused before the file
    // system is touched.
    return !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + kContentsPage);
}

// Centred over the main window, or on the screen without one; the window
// keeps its own size.
void PlaceOverProgram(QWidget* window)
{
    QRect area;
    if (QWidget* main = MainWindow(); main != nullptr && main->isVisible())
        area = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
        area = screen->availableGeometry();
    // With no visible main window and no primary screen the rectangle stays null, and the window
    // keeps the position it has.
    if (!area.isValid())
        return;
    QRect r(QPoint(0, 0), window->size());
    // Example: a 680 by 560 window over a main window framed at (0,0) and 1280 by 1024 ends with
    // its top left at (300, 232).
    r.moveCenter(area.center());
    window->move(r.topLeft());
}

HelpWindow* EnsureWindow()
{
    // Nothing else owns a window without a parent, so deletion at exit is registered with each
    // creation.
    if (Window().isNull()) {
        // Post routines run once, when the application ends.
        qAddPostRoutine(DeleteHelpWindow);
        Window() = new HelpWindow;
        // Placement uses the size set in the constructor, so the window is centred before it is
        // first shown.
        PlaceOverProgram(Window());
    }
    return Window();
}

void Present(const QString& page)
{
    HelpWindow* window = EnsureWindow();
    window->ShowPage(page);
    // A minimized window is restored with showNormal; a hidden or normal one is simply shown.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QUrl WebSiteUrl()
{
    return QUrl(QStringLiteral("https://pennaro.example.org/"));
}

QString HelpFolder()
{
    QStringList candidates;
    // The environment variable, when set, is tried before the installed folder and the source-tree
    // folder.
    const QString overridden = qEnvironmentVariable("PENNARO_HELP_DIR");
    if (!overridden.isEmpty())
        candidates << overridden;
    // applicationDirPath needs a QCoreApplication, so the installed location is tried only once
    // one exists.
    if (QCoreApplication::instance() != nullptr)
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pennaro/help");
#ifdef PENNARO_SOURCE_HELP_DIR
    candidates << QString::fromUtf8(PENNARO_SOURCE_HELP_DIR);
#endif
    for (const QString& folder : candidates) {
        if (HoldsContents(folder))
            return QDir::cleanPath(QDir(folder).absolutePath());
    }
    return {};
}

QString HelpContentsPath()
{
    const QString folder = HelpFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kContentsPage;
}

QString HelpPagePath(int topic)
{
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return {};
    // Topic 0 (Contents) and negative numbers skip the lookup. Example: topic 2016 gives
    // "<folder>/2016.html" when that file exists, else "<folder>/index.html".
    if (topic > 0) {
        const QString page = folder + QLatin1Char('/') + QString::number(topic) + QStringLiteral(".html");
        if (QFileInfo::exists(page))
            return page;
    }
    return folder + QLatin1Char('/') + kContentsPage;
}

void ShowHelpTopic(int topic)
{
    const QString page = HelpPagePath(topic);
    // The handler receives the topic asked for even when the page fell back to contents, and an
    // empty page when no help folder exists.
    if (Handler()) {
        Handler()(topic, page);
        return;
    }
    Present(page);
}

void ShowHelpContents()
{
    const QString page = HelpContentsPath();
    if (Handler()) {
        Handler()(HelpTopic::Contents, page);
        return;
    }
    Present(page);
}

void OpenWebSite()
{
    const QUrl url = WebSiteUrl();
    // A failed start is reported together with the address, so the user can open it by hand.
    if (!OpenUrl(url))
        ShowInformation(QStringLiteral("No web browser could be started for %1").arg(url.toString()));
}

void SetHelpHandler(HelpHandler handler)
{
    Handler() = std::move(handler);
}

void SetUrlOpener(UrlOpener opener)
{
    Opener() = std::move(opener);
}

HelpWindow* CurrentHelpWindow()
{
    return Window();
}

HelpWindow::HelpWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pennaro Help"));
    // An open help window must not keep the program running after the
    // main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // This is the size that PlaceOverProgram centres.
    resize(680, 560);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here: pages in the help window, the rest in the
    // browser.
    browser_->setOpenLinks(false);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    back->setObjectName(QStringLiteral("Back"));
    back->setShortcut(QKeySequence::Back);
    // Back and Forward start disabled; the browser's history signals enable them as pages are
    // visited.
    back->setEnabled(false);
    auto* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    forward->setObjectName(QStringLiteral("Forward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    auto* contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("Contents"));

    auto* close = new QAction(this);
    // The close action sits on the window, so Esc or the platform's close shortcut works wherever
    // the focus is.
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    addAction(close);

    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The contents path is looked up afresh on each click; when it is empty, ShowPage shows the
    // missing-help page.
    connect(contents, &QAction::triggered, this, [this] { ShowPage(HelpContentsPath()); });
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::LinkClicked);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::UpdateTitle);
}

void HelpWindow::ShowPage(const QString& path)
{
    // An empty path means no help folder was found.
    if (path.isEmpty()) {
        ShowMissingHelp();
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(path));
    // The window title follows the new document's title.
    UpdateTitle();
}

void HelpWindow::LinkClicked(const QUrl& url)
{
    // The special link is recognised first and never reaches the browser or the opener.
    if (url == QUrl(QString::fromLatin1(kWebSiteLink))) {
        OpenWebSite();
        return;
    }
    // Relative links resolve against the page shown, e.g. "2016.html" from "<folder>/index.html"
    // becomes "<folder>/2016.html"; local files open here and every other address goes to the URL
    // opener.
    const QUrl target = browser_->source().resolved(url);
    if (target.isLocalFile())
        browser_->setSource(target);
    else
        OpenUrl(target);
}

void HelpWindow::UpdateTitle()
{
    const QString title = browser_->documentTitle();
    // Without a document title, the plain window title is used.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Pennaro Help") : QStringLiteral("Pennaro Help - ") + title);
}

void HelpWindow::ShowMissingHelp()
{
    QStringList places;
    // The list follows HelpFolder's search order, with the installed path cleaned for display.
    places << QStringLiteral("the folder named by PENNARO_HELP_DIR")
           << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pennaro/help"));
#ifdef PENNARO_SOURCE_HELP_DIR
    places << QString::fromUtf8(PENNARO_SOURCE_HELP_DIR);
#endif
    QString html = QStringLiteral("<h1>Help is not installed</h1><p>Pennaro could not find its help pages. "
                                  "It looks for them in:</p><ul>");
    for (const QString& place : places)
        html += QStringLiteral("<li>") + place.toHtmlEscaped() + QStringLiteral("</li>");
    html += QStringLiteral("</ul><p>Reinstalling Pennaro puts them back.</p>");
    browser_->setHtml(html);
    UpdateTitle();
}

} // namespace pennaro

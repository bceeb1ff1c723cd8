#pragma once
// The help system: HTML pages of our own, one per topic number plus a
// contents page, shown in one help window that is kept and reused, and the
// program's web site opened in the default browser. Tests capture the
// requests through handlers instead of showing windows or a browser.

#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <functional>

class QTextBrowser;

namespace pennaro {

// The topic numbers that dialogs and commands ask for.
namespace HelpTopic {
constexpr int FrequentlyAskedQuestions = 911;
constexpr int TechnicalSupport = 1041;
constexpr int MainWindow = 2016;
constexpr int PrintCards = 2020;
constexpr int Preview = 2039;
constexpr int BackgroundArt = 2101;
constexpr int PersonalInformation = 2102;
constexpr int PrinterFineTuning = 2103;
constexpr int BottomMarginWarning = 2105;
constexpr int CardLayout = 3101;
constexpr int MultiLineText = 40001;
constexpr int PictureBrowser = 40003;
constexpr int Text = 40004;
constexpr int SymbolSelector = 40005;
constexpr int Text3DEffects = 40008;
constexpr int SuperShapeProperties = 40011;
constexpr int TextureBrowser = 40012;
constexpr int RichTextEditor = 40013;
constexpr int SuperTextProperties = 40014;
constexpr int CircleTextProperties = 40017;
// Not a page number: what a handler receives for the contents page.
constexpr int Contents = 0;
} // namespace HelpTopic

// The program's home page; the one place that knows the address.
QUrl WebSiteUrl();

// The folder of the help pages, without a trailing separator: the first of
// $PENNARO_HELP_DIR, <prefix>/share/pennaro/help beside the installed
// program and the source tree's help folder that holds the contents page
// (index.html). Empty when none does.
QString HelpFolder();
// The page file of a topic ("<folder>/<topic>.html"); the contents page when
// the topic has no page of its own. Empty when there is no help folder.
QString HelpPagePath(int topic);
QString HelpContentsPath();

// Shows the page of a topic (the contents page for a topic without one) in
// the help window, which is created on first use, shown without blocking
// the program and brought to the front.
void ShowHelpTopic(int topic);
void ShowHelpContents();
// Opens WebSiteUrl() in the default browser.
void OpenWebSite();

// What a test sees instead of the help window: the topic asked for
// (HelpTopic::Contents for the contents page) and the page file that would
// be shown. An empty handler restores the window.
using HelpHandler = std::function<void(int topic, const QString& page)>;
void SetHelpHandler(HelpHandler handler);
// Opens addresses outside the help pages: the web site, links to the web in
// a page. The default is QDesktopServices::openUrl.
using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);

// A link in a help page with this address opens the web site, so that the
// pages need not repeat the address.
inline constexpr char kWebSiteLink[] = "pennaro:website";

// The help window: the page, and Back, Forward and Contents above it.
class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void ShowPage(const QString& path);
    QTextBrowser* Browser() const { return browser_; }

private:
    void LinkClicked(const QUrl& url);
    void UpdateTitle();
    void ShowMissingHelp();

    QTextBrowser* browser_ = nullptr;
};

// The help window when one exists, else null.
HelpWindow* CurrentHelpWindow();

} // namespace pennaro

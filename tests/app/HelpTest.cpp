// The help pages and the help window: a page for every topic number that
// explains its dialog, links that lead somewhere, the page a topic opens,
// navigation in the window, the folder lookup and the web site.

#include "app/Help.h"
#include "controls/ShellDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

using namespace pennaro;

namespace {

// Gives an empty string when the file cannot be opened; callers treat empty as not found.
QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Collects only double-quoted href values, in order of appearance.
QStringList Links(const QString& html)
{
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""));
    QStringList links;
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

// The marker text makes a comparison fail readably when no window exists.
QString ShownFile()
{
    HelpWindow* w = CurrentHelpWindow();
    return w ? QFileInfo(w->Browser()->source().toLocalFile()).fileName() : QStringLiteral("<no window>");
}

// qFatal ends the run, since callers would otherwise dereference a null action.
QAction* WindowAction(const char* name)
{
    auto* a = CurrentHelpWindow()->findChild<QAction*>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

    QString folder;
    // Every URL handed to the opener, and the result the opener reports.
    QList<QUrl> opened;
    bool openerResult = true;
    QStringList messages;

private slots:
    void initTestCase()
    {
        // Unset so the built-in help folder is found; it must contain index.html.
        qunsetenv("PENNARO_HELP_DIR");
        folder = HelpFolder();
        QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/index.html")), qPrintable(folder));
        // Records URLs instead of opening a browser.
        SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return openerResult;
        });
        SetMessageHandler([this](const QString&, const QString& text, const QString&) {
            messages << text;
            return false;
        });
    }

    void init()
    {
        opened.clear();
        messages.clear();
        openerResult = true;
    }

    // Runs before any window exists: with a handler, requests go there only.
    void handlerCapturesRequests()
    {
        QList<QPair<int, QString>> requests;
        // Topic 2102 is PersonalInformation per the expected list. Unknown topic 4711 and the
        // contents request both map to index.html.
        SetHelpHandler([&](int topic, const QString& page) { requests.append({topic, page}); });
        ShowHelpTopic(HelpTopic::PersonalInformation);
        ShowHelpTopic(4711);
        ShowHelpContents();
        SetHelpHandler({});

        const QString contents = folder + QStringLiteral("/index.html");
        const QList<QPair<int, QString>> expected = {
            {2102, folder + QStringLiteral("/2102.html")}, {4711, contents}, {HelpTopic::Contents, contents}};
        QCOMPARE(requests, expected);
        // No window is made while a handler is set. Test slots run in declaration order, so this
        // runs before showTopic creates one.
        QVERIFY(CurrentHelpWindow() == nullptr);
    }

    void topicPages_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("dialog");
        // Each row pairs a topic number with the dialog name its page must contain.
        QTest::newRow("faq") << 911 << "Frequently Asked Questions";
        QTest::newRow("support") << 1041 << "Technical Support";
        QTest::newRow("main window") << 2016 << "Pennaro window";
        QTest::newRow("print cards") << 2020 << "Print Cards";
        QTest::newRow("preview") << 2039 << "Preview Business Cards";
        QTest::newRow("background art") << 2101 << "Load Business Card Background Art";
        QTest::newRow("personal") << 2102 << "Personal Information";
        QTest::newRow("fine-tuning") << 2103 << "Printer Fine-Tuning";
        QTest::newRow("bottom margin") << 2105 << "ALERT";
        QTest::newRow("layout") << 3101 << "Business Card Layout";
        QTest::newRow("multi-line") << 40001 << "Multi-line Text Editor";
        QTest::newRow("picture browser") << 40003 << "Load Image File";
        QTest::newRow("text") << 40004 << "Enter Text";
        QTest::newRow("symbol") << 40005 << "Symbol Selector";
        QTest::newRow("3d effects") << 40008 << "Text 3D Effects";
        QTest::newRow("super shape") << 40011 << "Super Shape Properties";
        QTest::newRow("texture browser") << 40012 << "Load Texture Image";
        QTest::newRow("rich text") << 40013 << "Rich Text Editor";
        QTest::newRow("super text") << 40014 << "SuperText Properties";
        QTest::newRow("circle text") << 40017 << "CircleText Properties";
    }

    void topicPages()
    {
        QFETCH(int, topic);
        QFETCH(QString, dialog);
        const QString file = QString::number(topic) + QStringLiteral(".html");
        // Each topic's page is folder/<topic>.html.
        QCOMPARE(HelpPagePath(topic), folder + QLatin1Char('/') + file);

        const QString html = ReadFile(HelpPagePath(topic));
        QTextDocument doc;
        doc.setHtml(html);
        QVERIFY(!doc.metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty());
        QVERIFY(html.contains(QLatin1String("<h1>")));
        // Counts the substring "<p", so any tag starting with it counts.
        QVERIFY2(html.count(QLatin1String("<p")) >= 4, "a page explains in several paragraphs");
        QVERIFY2(doc.toPlainText().contains(dialog), qPrintable(dialog));
        QVERIFY2(Links(ReadFile(HelpContentsPath())).contains(file), "the contents page lists the page");
        QVERIFY2(Links(html).contains(QStringLiteral("index.html")), "the page leads back to the contents");
    }

    void linksResolve()
    {
        const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        // Twenty topic pages plus index.html make at least 21.
        QVERIFY(pages.size() >= 21);
        for (const QString& page : pages) {
            const QString html = ReadFile(folder + QLatin1Char('/') + page);
            // The help window reads a linked style sheet only when its type is given.
            QVERIFY2(html.contains(QLatin1String("<link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\">")),
                     qPrintable(page));
            for (const QString& link : Links(html)) {
                const QString where = page + QStringLiteral(": ") + link;
                const QUrl url(link);
                if (!url.scheme().isEmpty()) {
                    // Addresses outside the pages go through the one web site link.
                    QVERIFY2(link == QLatin1String(kWebSiteLink), qPrintable(where));
                    continue;
                }
                // A fragment-only link points into the same page. A fragment must match a
                // name="..." anchor in the target.
                const QString target = url.path().isEmpty() ? page : url.path();
                const QString targetHtml = ReadFile(folder + QLatin1Char('/') + target);
                QVERIFY2(!targetHtml.isEmpty(), qPrintable(where));
                if (url.hasFragment())
                    QVERIFY2(targetHtml.contains(QStringLiteral("name=\"%1\"").arg(url.fragment())), qPrintable(where));
            }
        }
    }

    void showTopic_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("print cards") << 2020 << "2020.html" << "Pennaro Help - Print Cards";
        QTest::newRow("faq") << 911 << "911.html" << "Pennaro Help - Frequently Asked Questions";
        QTest::newRow("circle text") << 40017 << "40017.html" << "Pennaro Help - CircleText Properties";
        // Unknown, zero and negative topics all fall back to the contents page.
        QTest::newRow("unknown") << 12345 << "index.html" << "Pennaro Help - Contents";
        QTest::newRow("zero") << 0 << "index.html" << "Pennaro Help - Contents";
        QTest::newRow("negative") << -2020 << "index.html" << "Pennaro Help - Contents";
    }

    void showTopic()
    {
        QFETCH(int, topic);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        // The static keeps the first window across data rows, so each row checks that the same
        // window is reused.
        static HelpWindow* first = nullptr;
        ShowHelpTopic(topic);
        HelpWindow* w = CurrentHelpWindow();
        QVERIFY(w != nullptr);
        if (first == nullptr)
            first = w;
        QCOMPARE(w, first); // kept and reused
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(ShownFile(), shown);
        QCOMPARE(w->windowTitle(), title);
    }

    void closedWindowComesBack()
    {
        ShowHelpTopic(2101);
        HelpWindow* w = CurrentHelpWindow();
        // Closing only hides the window; ShowHelpContents shows that same window again.
        w->close();
        QVERIFY(!w->isVisible());
        ShowHelpContents();
        QCOMPARE(CurrentHelpWindow(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(ShownFile(), QStringLiteral("index.html"));
    }

    void navigation()
    {
        // History runs 2020 then 911. After Back and Forward, Contents adds index.html and clears
        // the forward history.
        ShowHelpTopic(2020);
        ShowHelpTopic(911);
        WindowAction("Back")->trigger();
        QCOMPARE(ShownFile(), QStringLiteral("2020.html"));
        QVERIFY(WindowAction("Forward")->isEnabled());
        WindowAction("Forward")->trigger();
        QCOMPARE(ShownFile(), QStringLiteral("911.html"));
        WindowAction("Contents")->trigger();
        QCOMPARE(ShownFile(), QStringLiteral("index.html"));
        QVERIFY(WindowAction("Back")->isEnabled());
        QVERIFY(!WindowAction("Forward")->isEnabled());
    }

    void followsLinks()
    {
        ShowHelpTopic(1041);
        QTextBrowser* browser = CurrentHelpWindow()->Browser();
        // Emitted as the browser would on a click. A relative link opens inside the window with
        // its fragment, and the opener is not used.
        emit browser->anchorClicked(QUrl(QStringLiteral("2103.html#testpage")));
        QCOMPARE(ShownFile(), QStringLiteral("2103.html"));
        QCOMPARE(browser->source().fragment(), QStringLiteral("testpage"));
        QVERIFY(opened.isEmpty());

        // Both absolute URLs go to the opener, the second though it is not the web site link, and
        // the window stays on 2103.
        emit browser->anchorClicked(QUrl(QString::fromLatin1(kWebSiteLink)));
        emit browser->anchorClicked(QUrl(QStringLiteral("https://example.com/page")));
        QCOMPARE(opened, (QList<QUrl>{WebSiteUrl(), QUrl(QStringLiteral("https://example.com/page"))}));
        QCOMPARE(ShownFile(), QStringLiteral("2103.html"));
    }

    void webSite()
    {
        QVERIFY(WebSiteUrl().isValid());
        QCOMPARE(WebSiteUrl().scheme(), QStringLiteral("https"));
        OpenWebSite();
        QCOMPARE(opened, QList<QUrl>{WebSiteUrl()});
        QVERIFY(messages.isEmpty());

        // When the opener reports failure, one message is shown that includes the address.
        openerResult = false;
        OpenWebSite();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(WebSiteUrl().toString()));
    }

    void folderOverride()
    {
        QTemporaryDir other;
        // The override needs index.html. Topic 2020 has its own page there, while 2101 falls back
        // to that folder's index.
        WriteFile(other.filePath(QStringLiteral("index.html")), "<html><title>Other</title></html>");
        WriteFile(other.filePath(QStringLiteral("2020.html")), "<html><title>Other 2020</title></html>");
        QTemporaryDir empty;

        qputenv("PENNARO_HELP_DIR", other.path().toLocal8Bit());
        // Canonical paths are compared because the temporary path may pass through a symbolic
        // link.
        const QString overridden = QDir(other.path()).canonicalPath();
        QCOMPARE(QDir(HelpFolder()).canonicalPath(), overridden);
        QCOMPARE(QFileInfo(HelpPagePath(2020)).canonicalFilePath(), overridden + QStringLiteral("/2020.html"));
        QCOMPARE(QFileInfo(HelpPagePath(2101)).canonicalFilePath(), overridden + QStringLiteral("/index.html"));

        // A folder without a contents page is passed over.
        qputenv("PENNARO_HELP_DIR", empty.path().toLocal8Bit());
        QCOMPARE(HelpFolder(), folder);
        qunsetenv("PENNARO_HELP_DIR");
    }

    void cleanupTestCase()
    {
        // Clears the handlers so nothing keeps references to this test object after it ends.
        SetUrlOpener({});
        SetMessageHandler({});
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"

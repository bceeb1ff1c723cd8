// The "Quick Tips" assistant: paging the questions five at a time, the answer
// in a label or in a scrolling text box, the window kept between uses and
// placed beside its owner, its rounded outline and title-bar dragging, and
// the flat owner-drawn button in its drawing states.

#include "app/AsstWex.h"
#include "app/AsstWexForm.h"
#include "app/Tovanbtn.h"
#include "platform/Cursors.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace pennaro;

// QTest data columns and QFETCH can only carry registered types, so the highlight style enum needs
// this.
Q_DECLARE_METATYPE(pennaro::TTovanHighlightStyle)

namespace {

// Numbers start at 1, so a failing caption comparison names the topic directly.
std::vector<AssistantTopic> NumberedTopics(int count)
{
    std::vector<AssistantTopic> topics;
    for (int i = 0; i < count; ++i)
        topics.push_back({QStringLiteral("Question %1?").arg(i + 1), QStringLiteral("Answer %1.").arg(i + 1)});
    return topics;
}

QImage Render(QWidget& w)
{
    // Conversion to RGB32 makes pixel() return opaque RGB values, so the colour predicates and
    // whole-image QCOMPAREs see the same values on every platform.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that passes the test; null when
// none does.
QRect Bounds(const QImage& image, const std::function<bool(QRgb)>& test)
{
    // A default QRect is null, and uniting a null rectangle with another yields the other. The
    // first matching pixel therefore starts the rectangle, and with no match it stays null.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

int Count(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The test buttons write in red and show a green glyph (blue when disabled)
// on a magenta key; nothing else they draw comes near these colours.
bool IsCaption(QRgb c)
{
    // The thresholds leave room for antialiased edges. A pixel half-blended with the pale
    // background fails them, so only clearly red pixels count as caption.
    return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
}
bool IsGlyph(QRgb c)
{
    return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100;
}
bool IsDisabledGlyph(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100;
}
bool IsKey(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 60;
}
// Dark and without hue: grey text, antialiased on the pale background.
bool IsGrey(QRgb c)
{
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    // The pale background (255, 255, 225) fails because its brightest channel is 200 or more. A
    // mid grey such as (128, 128, 128) passes.
    return high < 200 && high - low <= 40;
}

// The palette's Window colour in SetUpButton. The ellipse and background tests expect it wherever
// the button draws no face.
const QColor kBackground(255, 255, 225);
const QColor kFace(200, 200, 200);

QImage KeyedGlyph(QColor inner)
{
    // A 3-pixel magenta key border surrounds a 6 by 6 coloured square. The visible part of the
    // glyph therefore starts 3 pixels to the right of where the glyph is drawn.
    QImage glyph(12, 12, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int y = 3; y < 9; ++y)
        for (int x = 3; x < 9; ++x)
            glyph.setPixelColor(x, y, inner);
    return glyph;
}

void SetUpButton(TTovanButton& b, TTovanHighlightStyle style, const QString& caption = QStringLiteral("Caption"))
{
    QPalette pal = b.palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::ButtonText, Qt::red);
    b.setPalette(pal);
    b.setFont(QFont(QStringLiteral("Arial"), 10));
    b.resize(180, 44);
    b.SetHighlightStyle(style);
    b.SetCaption(caption);
    b.SetBitmapOff(KeyedGlyph(Qt::green));
    b.SetBitmapOn(KeyedGlyph(Qt::green));
    b.SetBitmapDisabled(KeyedGlyph(Qt::blue));
    // The caption starts after the 12-pixel glyph plus the button's gap, so the two never overlap.
    b.SetCaptionX(b.GlyphPosition() + 12 + b.Space());
}

void Enter(QWidget& w)
{
    // The event is sent straight to the widget at local (5, 5), so hover is set without moving the
    // real cursor.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&w, &e);
}

void Leave(QWidget& w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &e);
}

enum class ButtonState { Rest, Hover, Pressed };

void Bring(TTovanButton& b, ButtonState state)
{
    // A pressed button is entered first, so the tests expect MouseOver to be true in the pressed
    // state as well as the hover state.
    if (state != ButtonState::Rest)
        Enter(b);
    if (state == ButtonState::Pressed)
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(20, 20));
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Button and buttons are given separately, so a move can report the left button as held (a
    // drag) while naming no button of its own.
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class AssistantTest : public QObject {
    Q_OBJECT

private slots:
    // roundedOutlineAndTitle sets the hourglass cursor, so each test starts from the default
    // cursor.
    void init() { SetScreenCursor(crDefault); }

    // ---- The window ----

    void paging_data();
    void paging();
    void answerPages_data();
    void answerPages();
    void everyAnswerFitsWhereItIsShown_data();
    void everyAnswerFitsWhereItIsShown();
    void windowKeptBetweenShows();
    void windowGoesWithItsOwner();
    void placement_data();
    void placement();
    void showKeepsWindowOnScreen();
    void roundedOutlineAndTitle();
    void titleBarDragsWindow();

    // ---- The button ----

    void contentOffsets_data();
    void contentOffsets();
    void ellipseRings_data();
    void ellipseRings();
    void underlineOnlyUnderMouse();
    void notShowingFillsBackgroundOnly();
    void disabledLook();
    void captionWrapsWhenTooWide_data();
    void captionWrapsWhenTooWide();
    void clicks_data();
    void clicks();
};

// ---- The window ----

void AssistantTest::paging_data()
{
    QTest::addColumn<int>("topics");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("onPage");

    // The nine topics of the main window fill page 1 and four buttons of 2.
    QTest::newRow("9 topics, page 1") << 9 << 1 << 2 << 5;
    // Page 2 of nine topics shows what is left after the first five: 9 - 5 = 4 buttons.
    QTest::newRow("9 topics, page 2") << 9 << 2 << 2 << 4;
    QTest::newRow("5 topics: one full page") << 5 << 1 << 1 << 5;
    QTest::newRow("6 topics, page 2") << 6 << 2 << 2 << 1;
    QTest::newRow("10 topics, page 2 full") << 10 << 2 << 2 << 5;
    // Eleven topics need three pages of five. Page 2 is full, and the eleventh topic alone is on
    // page 3.
    QTest::newRow("11 topics, page 2 of 3") << 11 << 2 << 3 << 5;
    // With no topics there are zero pages, yet the current page still reads 1.
    QTest::newRow("no topics") << 0 << 1 << 0 << 0;
}

void AssistantTest::paging()
{
    QFETCH(int, topics);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QFETCH(int, onPage);

    TAssistantWexForm form;
    const std::vector<AssistantTopic> list = NumberedTopics(topics);
    form.LoadTopics(list);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicking More page - 1 times moves from page 1 to the page under test. The click point lies
    // inside the button.
    for (int p = 1; p < page; ++p)
        QTest::mouseClick(form.MoreButton(), Qt::LeftButton, {}, QPoint(30, 10));

    QCOMPARE(form.PageCount(), pageCount);
    QCOMPARE(form.CurrentTopicPage(), page);
    // For example, page 2 starts at topic index 5.
    QCOMPARE(form.FirstTopicIndex(), 5 * (page - 1));
    QCOMPARE(form.TopicsOnPage(), onPage);
    for (int i = 0; i < TAssistantWexForm::kTopicsPerPage; ++i) {
        TTovanButton* b = form.TopicButton(i);
        // Buttons past the last topic on the page are both hidden and disabled, so a hidden button
        // cannot be triggered either.
        const bool used = i < onPage;
        QCOMPARE(b->isVisible(), used);
        QCOMPARE(b->isEnabled(), used);
        if (used)
            QCOMPARE(b->Caption(), list[std::size_t(5 * (page - 1) + i)].Question);
    }
    QCOMPARE(form.PreviousButton()->isVisible(), page > 1);
    QCOMPARE(form.MoreButton()->isVisible(), page < pageCount);
    QCOMPARE(form.CurrentPageName(), QStringLiteral("Main"));

    // Every page before the last is full, so going back one page always shows five topics, and
    // More is offered again.
    if (page > 1) {
        QTest::mouseClick(form.PreviousButton(), Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(form.CurrentTopicPage(), page - 1);
        QCOMPARE(form.TopicsOnPage(), 5);
        QCOMPARE(form.TopicButton(0)->Caption(), list[std::size_t(5 * (page - 2))].Question);
        QVERIFY(form.MoreButton()->isVisible());
    }
}

void AssistantTest::answerPages_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("page");

    QTest::newRow("short answer") << QStringLiteral("Click it.\n\nThen drag it.") << QStringLiteral("LabelPage");
    QString longAnswer;
    for (int i = 0; i < 12; ++i)
        longAnswer += QStringLiteral("Paragraph %1 of an answer that goes on for quite a while.\n\n").arg(i + 1);
    // Twelve paragraphs are far taller than the label, so this answer must go to the scrolling
    // memo.
    QTest::newRow("answer taller than the label") << longAnswer.trimmed() << QStringLiteral("MemoPage");
}

void AssistantTest::answerPages()
{
    QFETCH(QString, answer);
    QFETCH(QString, page);

    TAssistantWexForm form;
    std::vector<AssistantTopic> topics = NumberedTopics(7);
    // Index 6 is the seventh question: the second button (index 1) on page 2, because 6 - 5 = 1.
    topics[6].Answer = answer;
    form.LoadTopics(topics);
    QList<int> helpTopics;
    form.ShowHelpTopic = [&](int topic) { helpTopics << topic; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.BackButton()->isVisible());

    // The seventh question is the second button of page 2.
    QTest::mouseClick(form.MoreButton(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseClick(form.TopicButton(1), Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(form.CurrentPageName(), page);
    QVERIFY(form.BackButton()->isVisible());
    if (page == QLatin1String("LabelPage")) {
        QCOMPARE(form.LabelPageCaption()->text(), topics[6].Question);
        QCOMPARE(form.LabelPageLabel()->text(), answer);
    } else {
        QCOMPARE(form.MemoPageCaption()->text(), topics[6].Question);
        QCOMPARE(form.MemoPageMemo()->toPlainText(), answer);
        QVERIFY(form.MemoPageMemo()->isReadOnly());
    }

    QTest::mouseClick(form.SeeAlsoButton(), Qt::LeftButton, {}, QPoint(30, 10));
    // See Also hands the form's help topic number to the ShowHelpTopic callback, and this answer
    // uses 911.
    QCOMPARE(helpTopics, QList<int>{911});

    // Back returns to the questions, on the page that was left.
    QTest::mouseClick(form.BackButton(), Qt::LeftButton, {}, QPoint(30, 12));
    QCOMPARE(form.CurrentPageName(), QStringLiteral("Main"));
    QCOMPARE(form.CurrentTopicPage(), 2);
    QVERIFY(!form.BackButton()->isVisible());
}

void AssistantTest::everyAnswerFitsWhereItIsShown_data()
{
    QTest::addColumn<int>("topic");
    // One row per main-screen topic, each named by its question, so a failure names the answer
    // that does not fit.
    for (int i = 0; i < int(MainScreenTopics().size()); ++i)
        QTest::newRow(qPrintable(MainScreenTopics()[std::size_t(i)].Question.trimmed())) << i;
}

// An answer shown in the label must fit it whole, since the label cannot
// scroll; one sent to the memo must really have been too tall for it.
void AssistantTest::everyAnswerFitsWhereItIsShown()
{
    QFETCH(int, topic);
    QCOMPARE(int(MainScreenTopics().size()), 9);

    TAssistantWexForm form;
    form.LoadTopics(MainScreenTopics());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (topic >= 5)
        QTest::mouseClick(form.MoreButton(), Qt::LeftButton, {}, QPoint(30, 10));
    // Topics 5 to 8 are on page 2. For example, topic 7 is button 7 % 5 = 2 there.
    QTest::mouseClick(form.TopicButton(topic % 5), Qt::LeftButton, {}, QPoint(40, 20));

    const AssistantTopic& t = MainScreenTopics()[std::size_t(topic)];
    QLabel* label = form.LabelPageLabel();
    if (form.CurrentPageName() == QLatin1String("LabelPage")) {
        QCOMPARE(label->text(), t.Answer);
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), "answer cut off in the label");
    } else {
        QCOMPARE(form.CurrentPageName(), QStringLiteral("MemoPage"));
        QCOMPARE(form.MemoPageMemo()->toPlainText(), t.Answer);
        // The memo answer is put into the label only to measure it. If the label's height for its
        // width is no greater than its height, the answer should have been shown there.
        label->setText(t.Answer);
        QVERIFY2(label->heightForWidth(label->width()) > label->height(), "answer would have fitted the label");
    }
}

void AssistantTest::windowKeptBetweenShows()
{
    QWidget owner;
    owner.setGeometry(100, 80, 300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    auto* assistant = new TAssistantWex(&owner);
    assistant->SetTopics(MainScreenTopics());
    QCOMPARE(assistant->Caption(), QStringLiteral("Quick Tips"));
    // The window is only created by the first Show.
    QVERIFY(assistant->Window() == nullptr);

    assistant->Show();
    // A QPointer becomes null when the window is destroyed, so the test can tell whether Close or
    // delete destroyed it.
    QPointer<TAssistantWexForm> window = assistant->Window();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Quick Tips"));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!window->isModal());
    QCOMPARE(window->TopicButton(0)->Caption(), MainScreenTopics()[0].Question);

    // Setting PENNARO_SHOT saves screenshots of the questions and of an answer for inspection.
    // Normal runs skip this.
    if (qEnvironmentVariableIsSet("PENNARO_SHOT")) {
        Enter(*window->TopicButton(1));
        window->grab().save(QStringLiteral("/tmp/assistant.png"));
        Leave(*window->TopicButton(1));
    }

    // Leave it on page 2 showing an answer, then close it.
    QTest::mouseClick(window->MoreButton(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseClick(window->TopicButton(3), Qt::LeftButton, {}, QPoint(40, 20));
    QVERIFY(window->CurrentPageName() != QLatin1String("Main"));
    if (qEnvironmentVariableIsSet("PENNARO_SHOT"))
        window->grab().save(QStringLiteral("/tmp/assistant-answer.png"));
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton, {}, QPoint(30, 12));
    // Close only hides the window; the pointer is still alive.
    QVERIFY(window != nullptr);
    QVERIFY(!window->isVisible());

    // The next Show brings back the same window with the current topics,
    // on the first page of questions.
    std::vector<AssistantTopic> changed = NumberedTopics(3);
    assistant->SetTopics(changed);
    assistant->SetCaption(QStringLiteral("Tips"));
    assistant->Show();
    QCOMPARE(assistant->Window(), window.data());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tips"));
    QCOMPARE(window->CurrentPageName(), QStringLiteral("Main"));
    QCOMPARE(window->CurrentTopicPage(), 1);
    // The new three topics fit on one page: button 2 shows the third question, button 3 is hidden,
    // and More is gone.
    QCOMPARE(window->TopicCount(), 3);
    QCOMPARE(window->TopicButton(2)->Caption(), changed[2].Question);
    QVERIFY(!window->TopicButton(3)->isVisible());
    QVERIFY(!window->MoreButton()->isVisible());

    delete assistant;
    // Deleting the assistant takes its window with it.
    QVERIFY(window == nullptr);
}

void AssistantTest::windowGoesWithItsOwner()
{
    auto owner = std::make_unique<QWidget>();
    QPointer<TAssistantWex> assistant = new TAssistantWex(owner.get());
    assistant->Show();
    QPointer<TAssistantWexForm> window = assistant->Window();
    QVERIFY(window != nullptr);
    // The assistant is the owner's child, so destroying the owner destroys the assistant and,
    // through it, the window.
    owner.reset();
    QVERIFY(assistant == nullptr);
    QVERIFY(window == nullptr);
}

void AssistantTest::placement_data()
{
    QTest::addColumn<QRect>("ownerFrame");
    QTest::addColumn<QPoint>("clientOrigin");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    // The window is 228 by 372. It is clamped inside the screen rectangle passed in; the owner's
    // frame does not limit it.
    const QRect screen(0, 0, 1280, 1024);
    // Left = owner left + owner width - 228 div 2; top = client origin.
    QTest::newRow("straddles the owner's right edge")
        << QRect(100, 50, 622, 440) << QPoint(104, 80) << screen << QPoint(100 + 622 - 114, 80);
    // 658 + 622 - 114 = 1166 would put the right edge at 1394, past 1280, so the window is pushed
    // left to 1280 - 228 = 1052.
    QTest::newRow("owner touching the right edge")
        << QRect(658, 50, 622, 440) << QPoint(662, 80) << screen << QPoint(1280 - 228, 80);
    // 830 + 372 = 1202 is below the bottom at 1024, so the top moves up to 1024 - 372 = 652. The
    // left is 100 + 622 - 114 = 608.
    QTest::newRow("owner low on the screen")
        << QRect(100, 800, 622, 440) << QPoint(104, 830) << screen << QPoint(608, 1024 - 372);
    // -700 + 622 - 114 = -192 is off the left edge, so the window is clamped to x = 0.
    QTest::newRow("owner mostly off the left edge")
        << QRect(-700, 50, 622, 440) << QPoint(-696, 80) << screen << QPoint(0, 80);
    // 2600 + 600 - 114 = 3086 would end at 3314, past the second screen's right edge at 3200, so
    // the window is placed at 3200 - 228 = 2972. The screen's own left edge counts, not 0.
    QTest::newRow("second screen, right edge")
        << QRect(2600, 100, 600, 400) << QPoint(2604, 130) << QRect(1280, 0, 1920, 1080)
        << QPoint(1280 + 1920 - 228, 130);
}

void AssistantTest::placement()
{
    QFETCH(QRect, ownerFrame);
    QFETCH(QPoint, clientOrigin);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    const QSize window(TAssistantWexForm::kClientWidth, TAssistantWexForm::kClientHeight);
    QCOMPARE(AssistantPosition(ownerFrame, clientOrigin, window, screen), expected);
}

void AssistantTest::showKeepsWindowOnScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget owner;
    owner.resize(300, 200);
    // The owner sits flush with the primary screen's right edge, so half the window would hang off
    // the screen without clamping.
    owner.move(screen.right() + 1 - 300, screen.top() + 40);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    TAssistantWex assistant(&owner);
    assistant.Show();
    const QRect placed = assistant.Window()->frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("window at %1,%2").arg(placed.x()).arg(placed.y())));
    QCOMPARE(placed.right(), screen.right());
    // The top is taken from the owner's client area, not its frame.
    QCOMPARE(placed.top(), owner.mapToGlobal(QPoint(0, 0)).y());
}

void AssistantTest::roundedOutlineAndTitle()
{
    TAssistantWexForm form;
    QCOMPARE(form.size(), QSize(228, 372));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);

    const QRegion region = form.mask();
    const int w = form.width();
    const int h = form.height();
    // The mask rounds the corners away, so the outermost corner pixels must be outside it while
    // each edge's middle stays inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        QVERIFY2(!region.contains(corner), "a corner is part of the window");
    for (const QPoint edge : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)})
        QVERIFY2(region.contains(edge), "the middle of an edge is cut off");

    // The border: black one pixel in, the tooltip colour inside it.
    form.setWindowTitle(QStringLiteral("Quick Tips"));
    const QImage image = Render(form);
    // Pixel 1 of the edge is the black outline. Pixel 4 is already inside, in the window's tooltip
    // colour.
    QCOMPARE(QColor(image.pixel(1, h / 2)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(w / 2, 1)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(4, h / 2)), form.palette().color(QPalette::Window));

    // The title bar shows the title.
    const auto titleText = [&form] {
        const QImage bar = Render(*form.TitleBar());
        const QRgb fill = bar.pixel(0, 0);
        return Count(bar, [fill](QRgb c) { return c != fill; });
    };
    QVERIFY(titleText() > 0);
    form.setWindowTitle(QString());
    QCOMPARE(titleText(), 0);

    // Moving the mouse over the window puts the cursor back to normal.
    SetScreenCursor(crHourGlass);
    // The move is sent with no button held, so it is a plain hover, which must reset the cursor.
    SendMouse(&form, QEvent::MouseMove, QPoint(100, 200), Qt::NoButton, Qt::NoButton);
    QCOMPARE(ScreenCursor(), crDefault);
}

void AssistantTest::titleBarDragsWindow()
{
    TAssistantWexForm form;
    form.move(200, 150);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint start = form.pos();

    QWidget* bar = form.TitleBar();
    // Press at (20, 10) and move to (50, 30) in bar coordinates, a distance of (30, 20). The
    // window must move by exactly that distance.
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(form.pos(), start + QPoint(30, 20));

    // Once released, moves no longer drag.
    SendMouse(bar, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(form.pos(), start + QPoint(30, 20));
}

// ---- The button ----

void AssistantTest::contentOffsets_data()
{
    QTest::addColumn<TTovanHighlightStyle>("style");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("offset");

    for (const auto& [style, name] : {std::pair{gbhEllipse, "ellipse"}, std::pair{gbhUnderline, "underline"},
                                      std::pair{gbhNone, "none"}}) {
        // Hovering shifts the content by -1 in x and y, and pressing puts it back at 0. All three
        // highlight styles behave the same.
        QTest::addRow("%s, under the mouse", name) << style << int(ButtonState::Hover) << -1;
        QTest::addRow("%s, pressed", name) << style << int(ButtonState::Pressed) << 0;
    }
}

// Under the mouse the caption and glyph rise up and left by one pixel;
// pressed they are back at rest.
void AssistantTest::contentOffsets()
{
    QFETCH(TTovanHighlightStyle, style);
    QFETCH(int, state);
    QFETCH(int, offset);

    TTovanButton rest;
    SetUpButton(rest, style);
    TTovanButton moved;
    SetUpButton(moved, style);
    Bring(moved, ButtonState(state));
    QCOMPARE(moved.MouseOver(), true);
    QCOMPARE(moved.Pressed(), state == int(ButtonState::Pressed));

    const QImage restImage = Render(rest);
    const QImage movedImage = Render(moved);
    const QRect restCaption = Bounds(restImage, IsCaption);
    const QRect restGlyph = Bounds(restImage, IsGlyph);
    QVERIFY(!restCaption.isNull());
    QVERIFY(!restGlyph.isNull());
    // Rest positions: glyph at GlyphPosition, both centred vertically.
    QCOMPARE(restGlyph.left(), rest.GlyphPosition() + 3);
    QVERIFY(qAbs(restGlyph.center().y() - rest.height() / 2) <= 1);
    QVERIFY(qAbs(restCaption.center().y() - rest.height() / 2) <= 3);
    // The letters may start a little right of CaptionX, depending on the first letter's side
    // bearing, so up to 3 pixels of slack is allowed.
    QVERIFY(restCaption.left() >= rest.CaptionX() && restCaption.left() <= rest.CaptionX() + 3);

    // The underline may reach past the letters: compare the upper part of
    // the letters only, above any underline.
    const auto upperLetters = [&restCaption](const QImage& image, int shift) {
        // The image is cut 6 rows below the top of the resting letters, shifted with the content,
        // so the same letter rows are compared in both images and an underline drawn lower is left
        // out.
        return Bounds(image.copy(0, 0, image.width(), restCaption.top() + 6 + shift), IsCaption);
    };
    QCOMPARE(upperLetters(movedImage, offset), upperLetters(restImage, 0).translated(offset, offset));
    QCOMPARE(Bounds(movedImage, IsGlyph), restGlyph.translated(offset, offset));
    // The key colour never shows.
    QCOMPARE(Count(movedImage, IsKey), 0);
}

void AssistantTest::ellipseRings_data()
{
    QTest::addColumn<int>("state");
    // For example, {1, 2, 0} means row 0 is shadow, row 1 is border and row 2 is face.
    QTest::addColumn<QList<int>>("rings"); // 0 face, 1 shadow, 2 border; rows 0, 1, 2 at the top middle

    QTest::newRow("rest: the face alone") << int(ButtonState::Rest) << QList<int>{0, 0, 0};
    QTest::newRow("under the mouse: shadow ring, border ring inside") << int(ButtonState::Hover) << QList<int>{1, 2, 0};
    QTest::newRow("pressed: the border ring further in") << int(ButtonState::Pressed) << QList<int>{1, 1, 2};
}

void AssistantTest::ellipseRings()
{
    QFETCH(int, state);
    QFETCH(QList<int>, rings);

    TTovanButton b;
    // The caption is empty so no text lands on the sampled pixels. White border and grey shadow
    // are easy to tell from the face colour.
    SetUpButton(b, gbhEllipse, QString());
    b.SetBorderColor(clWhite);
    b.SetShadowColor(clGray);
    Bring(b, ButtonState(state));
    const QImage image = Render(b);
    const QColor colours[] = {kFace, ToQColor(clGray), ToQColor(clWhite)};
    const int x = b.width() / 2;
    for (int row = 0; row < 3; ++row)
        QCOMPARE(QColor(image.pixel(x, row)), colours[rings[row]]);
    // Outside the rounded corner the parent's background shows.
    QCOMPARE(QColor(image.pixel(0, 0)), kBackground);
    // A point in the middle column below the centre, clear of the glyph, still shows the plain
    // face in every state.
    QCOMPARE(QColor(image.pixel(x, b.height() / 2 + 12)), kFace);
}

void AssistantTest::underlineOnlyUnderMouse()
{
    TTovanButton underline;
    SetUpButton(underline, gbhUnderline);
    TTovanButton plain;
    SetUpButton(plain, gbhNone);
    // At rest the underline style draws nothing extra, so the two buttons render pixel for pixel
    // alike.
    QCOMPARE(Render(underline), Render(plain));

    Enter(underline);
    Enter(plain);
    const QImage a = Render(underline);
    const QImage b = Render(plain);
    QCOMPARE(QColor(a.pixel(0, 0)), kBackground);
    const QRect letters = Bounds(b, IsCaption);
    // The underline is found as the set of pixels where the two hovered images differ.
    QRect diff;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                diff |= QRect(x, y, 1, 1);
    QVERIFY2(!diff.isNull(), "no underline under the mouse");
    // The difference must be a line at most 2 pixels high, below the middle of the letters, and
    // nearly as wide as them.
    QVERIFY2(diff.height() <= 2, "more than a line differs");
    QVERIFY(diff.top() > letters.center().y());
    QVERIFY(diff.width() >= letters.width() - 2);

    Leave(underline);
    QVERIFY(!underline.MouseOver());
    Leave(plain);
    QCOMPARE(Render(underline), Render(plain));
}

void AssistantTest::notShowingFillsBackgroundOnly()
{
    TTovanButton b;
    SetUpButton(b, gbhEllipse);
    // With showing off, even a hovered ellipse button draws nothing but the background: no face,
    // glyph or caption.
    b.SetShowing(false);
    Enter(b);
    const QImage image = Render(b);
    QCOMPARE(Count(image, [](QRgb c) { return c != kBackground.rgb(); }), 0);
}

void AssistantTest::disabledLook()
{
    TTovanButton b;
    SetUpButton(b, gbhUnderline);
    Enter(b);
    QVERIFY(b.MouseOver());
    b.setEnabled(false);
    // A disabled button gets no leave event to clear its hover state.
    QVERIFY(!b.MouseOver());

    const QImage image = Render(b);
    // Disabled, the caption is no longer drawn red and the glyph is no longer green. The blue
    // disabled glyph and grey caption pixels appear instead.
    QCOMPARE(Count(image, IsCaption), 0);
    QCOMPARE(Count(image, IsGlyph), 0);
    QVERIFY(Count(image, IsDisabledGlyph) > 0);
    QVERIFY(Count(image, IsGrey) > 10);
}

void AssistantTest::captionWrapsWhenTooWide_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("wraps");

    QTest::newRow("fits") << QStringLiteral("Short") << false;
    QTest::newRow("too wide") << QStringLiteral("How do I change the color of an object on my card?") << true;
}

void AssistantTest::captionWrapsWhenTooWide()
{
    QFETCH(QString, caption);
    QFETCH(bool, wraps);

    TTovanButton b;
    SetUpButton(b, gbhNone, caption);
    // 60 pixels high leaves room for two lines. Width stays 180, so the long question must wrap.
    b.resize(180, 60);
    const QRect letters = Bounds(Render(b), IsCaption);
    const int lineHeight = QFontMetrics(b.font()).height();
    // A wrapped caption covers more than one line height. A single line does not.
    QCOMPARE(letters.height() > lineHeight, wraps);
    QVERIFY2(qAbs(letters.center().y() - b.height() / 2) <= 3, "caption not centred vertically");
    // Wrapped or not, the text must stay left of the rounded corner's inner half and not start
    // before CaptionX.
    QVERIFY(letters.right() < b.width() - b.RoundedCornerSize() / 2);
    QVERIFY(letters.left() >= b.CaptionX());
}

void AssistantTest::clicks_data()
{
    QTest::addColumn<bool>("dblHandler");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("dblClicks");

    QTest::newRow("double click handled") << true << 1 << 1;
    // Without a double-click handler, the second click of the pair must still count as an ordinary
    // click.
    QTest::newRow("no double-click handler: two clicks") << false << 2 << 0;
}

void AssistantTest::clicks()
{
    QFETCH(bool, dblHandler);
    QFETCH(int, clicks);
    QFETCH(int, dblClicks);

    QWidget host;
    host.resize(300, 100);
    TTovanButton b(&host);
    SetUpButton(b, gbhEllipse);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    int clicked = 0;
    int dbl = 0;
    QStringList seen;
    b.OnClick = [&] { ++clicked; };
    if (dblHandler)
        b.OnDblClick = [&] { ++dbl; };
    b.OnMouseEnter = [&] { seen << QStringLiteral("enter"); };
    b.OnMouseLeave = [&] { seen << QStringLiteral("leave"); };
    b.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { seen << QStringLiteral("down"); };
    b.OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { seen << QStringLiteral("up"); };

    // What the system sends for a double click.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(30, 20));
    // The first click counts; the press and release of the pair then give either the double click
    // or a second click, depending on the handler.
    QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(30, 20));
    QCOMPARE(clicked, clicks);
    QCOMPARE(dbl, dblClicks);
    QVERIFY(!b.Pressed());

    // A press that ends outside the button is no click.
    clicked = 0;
    seen.clear();
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(b.Pressed());
    // Released at x = 250, past the 180-pixel-wide button: no click, but the down and up handlers
    // still run.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(250, 20));
    QCOMPARE(clicked, 0);
    QCOMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up")}));

    Enter(b);
    Leave(b);
    // mid(2) skips the down and up entries from the press above.
    QCOMPARE(seen.mid(2), (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));

    // Hiding forgets the mouse and the press: a hidden button gets no leave
    // or release to clear them.
    Enter(b);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(30, 20));
    // A hidden widget gets no leave or release, so hiding must clear MouseOver and Pressed itself.
    b.hide();
    QVERIFY(!b.MouseOver());
    QVERIFY(!b.Pressed());
}

QTEST_MAIN(AssistantTest)
#include "AssistantTest.moc"

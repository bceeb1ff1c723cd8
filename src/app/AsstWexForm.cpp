/*
 * Builds and runs the assistant window: a frameless, always-on-top tool window cut to a rounded
 * outline, with a drag bar, a three-page QStackedWidget and Back and Close buttons. FormCreate
 * makes every widget once. LoadTopics and InitPageOfTopics then recaption the five topic buttons
 * for one page of questions, and record in buttonTopic_ which topic each button shows. Clicking a
 * topic measures its answer: text that fits goes to the label page, and longer text goes to the
 * scrolling memo page. Page switches raise the notebook's currentChanged signal, which hides Back
 * on the question page. Button clicks reach the form through TTovanButton OnClick callbacks.
 */
#include "AsstWexForm.h"

#include "Tovanbtn.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Cursors.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWindow>
#include <algorithm>

namespace pennaro {

namespace {

// These are the title bar's fill, its text, and the text colour of the pages, as used below.
constexpr TColor kActiveCaption = SystemColor(2);
constexpr TColor kCaptionText = SystemColor(9);
constexpr TColor kInfoText = SystemColor(23);
// Glyph pixels of this colour are transparent (the top-left one carries it).
constexpr TColor kGlyphKey = clFuchsia;

// A height limit large enough that boundingRect measures the whole wrapped answer instead of
// stopping at a box edge.
constexpr int kUnboundedHeight = 0x7fff;
// Corner size of the rounded topic buttons.
constexpr int kTopicCorner = 10;

// Layout of the window, in client pixels.
const QRect kTitleBarRect(8, 6, 212, 20);
// The notebook fills the gap between the title bar, which ends at y 26, and the Back and Close row
// at y 340: from 30 to 334.
const QRect kNotebookRect(8, 30, 212, 304);
const QRect kBackRect(14, 340, 72, 24);
const QRect kCloseRect(142, 340, 72, 24);
// Layout of the pages, relative to the notebook.
constexpr int kPageWidth = 212;
const QRect kPreviousRect(0, 0, kPageWidth, 20);
// Topic button i starts at 22 + i*44. The fifth (i = 4) spans 198 to 238, just above More at 240.
constexpr int kFirstTopicTop = 22;
constexpr int kTopicPitch = 44;
constexpr int kTopicHeight = 40;
const QRect kMoreRect(0, 240, kPageWidth, 20);
const QRect kSeeAlsoRect(0, 268, kPageWidth, 32);
const QRect kQuestionRect(0, 0, kPageWidth, 34);
// The answer area runs from 38 to 262, below the question (0 to 34) and above See also (from 268).
const QRect kAnswerRect(0, 38, kPageWidth, 224);

// The outline of the window: corner ellipses of an eighth of its width by an
// eighth of its height, the same figure the window paints its border on.
QRegion WindowRegion(QSize size)
{
    // A filled rounded rectangle is painted on a transparent image, and its alpha mask becomes the
    // region. Pixels outside the corners stay transparent and are cut out of the window.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    TCanvas canvas;
    canvas.Begin(&painter);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clBlack);
    // For the 228x372 window the corner ellipses are 28 by 46 pixels.
    canvas.RoundRect(0, 0, size.width(), size.height(), size.width() / 8, size.height() / 8);
    canvas.End();
    painter.end();
    return QRegion(QBitmap::fromImage(shape.createAlphaMask()));
}

// A question mark on a disc, for the topic buttons.
QImage QuestionGlyph(TColor disc)
{
    constexpr int kSize = 16;
    QImage glyph(kSize, kSize, QImage::Format_RGB32);
    // The key colour is filled first so that every pixel outside the disc, including the top-left
    // one that the disc at (1,1) never covers, stays transparent.
    glyph.fill(ToQColor(kGlyphKey));
    QPainter painter(&glyph);
    // Without antialiasing, edge pixels are either the disc colour or exactly the key, never a
    // blend that fails to match the key.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(disc));
    painter.drawEllipse(QRect(1, 1, kSize - 2, kSize - 2));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(QRect(1, 1, kSize - 2, kSize - 2), Qt::AlignCenter, QStringLiteral("?"));
    return glyph;
}

// A small triangle pointing up (to the previous questions) or down.
QImage ArrowGlyph(bool up, TColor color)
{
    constexpr int kSize = 9;
    QImage glyph(kSize, kSize, QImage::Format_RGB32);
    glyph.fill(ToQColor(kGlyphKey));
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(color));
    // Both triangles leave pixel (0,0) uncovered, so it keeps the key colour.
    const QPolygon triangle = up ? QPolygon({QPoint(4, 1), QPoint(8, 7), QPoint(0, 7)})
                                 : QPolygon({QPoint(0, 1), QPoint(8, 1), QPoint(4, 7)});
    painter.drawPolygon(triangle);
    return glyph;
}

// The bar the window is dragged by; it shows the window's title.
class TAssistantTitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(kActiveCaption));
        QFont f = font();
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(ToQColor(kCaptionText));
        // The title gets 6 pixels of margin on each side, so on the 212-wide bar it is elided to
        // 200 pixels.
        const QRect textRect = rect().adjusted(6, 0, -6, 0);
        // The title is read from the top-level window, so the form's setWindowTitle shows here
        // once changeEvent repaints the bar.
        const QString title =
            QFontMetrics(f).elidedText(window()->windowTitle(), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    }

    // A press here is a press on the window's caption: the window manager
    // moves the window; where it cannot, the bar moves it itself.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        QWindow* handle = window()->windowHandle();
        // startSystemMove returns false where the platform cannot move the window itself. Only
        // then does the bar record the starting points and move the window in mouseMoveEvent.
        if (handle != nullptr && handle->startSystemMove())
            return;
        dragging_ = true;
        dragStart_ = event->globalPosition().toPoint();
        windowStart_ = window()->pos();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // New position is the window's start plus the cursor's travel. For example, a press at
        // (500,300) with the window at (400,200), followed by a cursor at (520,310), moves the
        // window to (420,210).
        if (dragging_ && (event->buttons() & Qt::LeftButton))
            window()->move(windowStart_ + event->globalPosition().toPoint() - dragStart_);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only releasing the left button ends a manual drag.
        if (event->button() == Qt::LeftButton)
            dragging_ = false;
    }

private:
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint windowStart_;
};

// A caption centred on a button whose face it shares with nothing else.
void CentreCaption(TTovanButton* button)
{
    // Example: text 40 wide on a 72-wide button gives x 16. Text wider than the button is clamped
    // to start at 0.
    const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->Caption());
    button->SetCaptionX(std::max(0, (button->width() - textWidth) / 2));
}

} // namespace

TAssistantWexForm::TAssistantWexForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    FormCreate();
}

void TAssistantWexForm::FormCreate()
{
    setObjectName(QStringLiteral("AssistantWexForm"));
    // The size is fixed before setMask, because the outline is computed once for this size and a
    // resized window would keep the old outline.
    setFixedSize(kClientWidth, kClientHeight);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clInfoBk));
    pal.setColor(QPalette::WindowText, ToQColor(kInfoText));
    setPalette(pal);
    // Fills the background with the palette's tooltip colour set just above.
    setAutoFillBackground(true);
    // Moves reach the window itself, which puts the cursor back to normal.
    setMouseTracking(true);
    setMask(WindowRegion(size()));

    titleBar_ = new TAssistantTitleBar(this);
    titleBar_->setObjectName(QStringLiteral("TitleBar"));
    titleBar_->setGeometry(kTitleBarRect);

    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("Notebook1"));
    notebook_->setGeometry(kNotebookRect);

    mainPage_ = CreateMainPage();
    notebook_->addWidget(mainPage_);

    // Made without a parent; CreateAnswerPage reparents it onto its page.
    labelPageLabel_ = new QLabel;
    labelPageLabel_->setObjectName(QStringLiteral("LabelPageLabel"));
    labelPageLabel_->setTextFormat(Qt::PlainText);
    labelPageLabel_->setWordWrap(true);
    labelPageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelPageLabel_->setMargin(0);
    labelPageLabel_->setIndent(0);
    // labelPageCaption_ is passed by reference and set inside CreateAnswerPage.
    labelPage_ = CreateAnswerPage("LabelPage", labelPageCaption_, labelPageLabel_);
    notebook_->addWidget(labelPage_);

    memoPageMemo_ = new QPlainTextEdit;
    memoPageMemo_->setObjectName(QStringLiteral("MemoPageMemo"));
    memoPageMemo_->setReadOnly(true);
    memoPageMemo_->setFrameShape(QFrame::NoFrame);
    // The scroll bar is always shown, so the wrapping width does not change with the length of the
    // answer.
    memoPageMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoPageMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoPageMemo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memoPalette = memoPageMemo_->palette();
    memoPalette.setColor(QPalette::Base, ToQColor(clInfoBk));
    memoPalette.setColor(QPalette::Text, ToQColor(kInfoText));
    memoPageMemo_->setPalette(memoPalette);
    memoPage_ = CreateAnswerPage("MemoPage", memoPageCaption_, memoPageMemo_);
    notebook_->addWidget(memoPage_);

    backButton_ = new TTovanButton(this);
    backButton_->setObjectName(QStringLiteral("BackButton"));
    backButton_->setGeometry(kBackRect);
    backButton_->SetCaption(QStringLiteral("Back  "));
    // CentreCaption measures the whole caption, including its trailing blanks.
    CentreCaption(backButton_);
    backButton_->OnClick = [this] { BackButtonClick(); };

    closeButton_ = new TTovanButton(this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setGeometry(kCloseRect);
    closeButton_->SetCaption(QStringLiteral("Close"));
    CentreCaption(closeButton_);
    closeButton_->OnClick = [this] { CloseButtonClick(); };

    // The connection is made before setCurrentWidget. Because the main page is already index 0,
    // that call may raise no signal, so Notebook1PageChanged is run directly to hide Back.
    connect(notebook_, &QStackedWidget::currentChanged, this, [this] { Notebook1PageChanged(); });
    notebook_->setCurrentWidget(mainPage_);
    Notebook1PageChanged();
    // With no topics yet, pageCount_ is 0: page 1 gets 0 topics, every topic button is hidden, and
    // neither Previous nor More shows.
    InitPageOfTopics(1);
}

QWidget* TAssistantWexForm::CreateMainPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Main"));

    // Arrow buttons show a navy, blue or grey triangle for off, on and disabled. Their caption
    // starts after the glyph: GlyphPosition + 9 + 6.
    const auto arrowButton = [page](const char* name, const QString& caption, bool up, const QRect& where) {
        auto* b = new TTovanButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(where);
        b->SetHighlightStyle(gbhUnderline);
        b->SetCaption(caption);
        b->SetBitmapOff(ArrowGlyph(up, clNavy));
        b->SetBitmapOn(ArrowGlyph(up, clBlue));
        b->SetBitmapDisabled(ArrowGlyph(up, clGray));
        b->SetSpace(6);
        b->SetCaptionX(b->GlyphPosition() + b->BitmapOff().width() + b->Space());
        return b;
    };
    prevButton_ = arrowButton("GBPrev", QStringLiteral("Previous"), true, kPreviousRect);
    prevButton_->OnClick = [this] { GBPrevClick(); };
    nextButton_ = arrowButton("GBNext", QStringLiteral("More"), false, kMoreRect);
    nextButton_->OnClick = [this] { GBNextClick(); };

    for (int i = 0; i < kTopicsPerPage; ++i) {
        auto* b = new TTovanButton(page);
        b->setObjectName(QStringLiteral("GB%1").arg(i + 1));
        b->setGeometry(0, kFirstTopicTop + i * kTopicPitch, kPageWidth, kTopicHeight);
        b->SetRoundedCornerSize(kTopicCorner);
        b->SetBitmapOff(QuestionGlyph(clNavy));
        b->SetBitmapOn(QuestionGlyph(clBlue));
        b->SetBitmapDisabled(QuestionGlyph(clGray));
        b->SetGlyphPosition(8);
        b->SetSpace(8);
        // Caption x is 8 + 16 + 8 = 32, just past the question-mark glyph.
        b->SetCaptionX(b->GlyphPosition() + b->BitmapOff().width() + b->Space());
        // Captures the button index, not the topic. The topic is looked up in buttonTopic_ at
        // click time, so paging needs no new connections.
        b->OnClick = [this, i] { GButtonclick(i); };
        topicButtons_[std::size_t(i)] = b;
    }
    // The main page is added to the notebook only after this returns, so its See also button is
    // stored at index 0.
    CreateSeeAlsoButton(page);
    return page;
}

// Called just before its page is added to the notebook, so LabelPage's See also lands at index 1
// and MemoPage's at index 2.
QWidget* TAssistantWexForm::CreateAnswerPage(const char* name, QLabel*& caption, QWidget* answer)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));

    caption = new QLabel(page);
    caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont captionFont(QStringLiteral("Arial"), 9);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    caption->setGeometry(kQuestionRect);

    // The answer widget gets the same geometry on both pages, so the label's 224-pixel height is
    // what GButtonclick measures against.
    answer->setParent(page);
    answer->setFont(QFont(QStringLiteral("Arial"), 9));
    answer->setGeometry(kAnswerRect);

    CreateSeeAlsoButton(page);
    return page;
}

TTovanButton* TAssistantWexForm::CreateSeeAlsoButton(QWidget* page)
{
    auto* b = new TTovanButton(page);
    b->setObjectName(QStringLiteral("SeeAlso"));
    b->setGeometry(kSeeAlsoRect);
    b->SetHighlightStyle(gbhUnderline);
    b->SetCaption(QStringLiteral("See also: Frequently Asked Questions"));
    b->SetCaptionX(b->GlyphPosition());
    b->OnClick = [this] { SeeAlsoClick(); };
    // The page joins the notebook right after it is built, at this index.
    seeAlsoButtons_[std::size_t(notebook_->count())] = b;
    return b;
}

void TAssistantWexForm::LoadTopics(const std::vector<AssistantTopic>& topics)
{
    topics_ = topics;
    // Ceiling division: 9 topics give (9 + 4) / 5 = 2 pages, and no topics give 0.
    pageCount_ = (TopicCount() + kTopicsPerPage - 1) / kTopicsPerPage;
    InitPageOfTopics(1);
    // If an answer page was showing, the switch raises currentChanged and hides Back.
    notebook_->setCurrentWidget(mainPage_);
}

void TAssistantWexForm::InitPageOfTopics(int page)
{
    // std::clamp needs its lower bound not above its upper bound; std::max keeps the upper bound
    // at 1 when there are no pages.
    page = std::clamp(page, 1, std::max(1, pageCount_));
    currentPage_ = page;
    firstTopic_ = kTopicsPerPage * (page - 1);
    // With 9 topics, page 1 holds 5 because 5 < 9. On page 2, firstTopic_ is 5 and 10 < 9 is
    // false, so it holds 9 - 5 = 4.
    topicsOnPage_ = kTopicsPerPage * page < TopicCount() ? kTopicsPerPage : TopicCount() - firstTopic_;
    for (int i = 0; i < kTopicsPerPage; ++i) {
        TTovanButton* b = topicButtons_[std::size_t(i)];
        const bool used = i < topicsOnPage_;
        // -1 marks a button without a topic; GButtonclick ignores it.
        buttonTopic_[std::size_t(i)] = used ? firstTopic_ + i : -1;
        b->SetCaption(used ? topics_[std::size_t(firstTopic_ + i)].Question : QString());
        b->setVisible(used);
        b->setEnabled(used);
    }
    prevButton_->setVisible(page > 1);
    nextButton_->setVisible(page < pageCount_);
}

QString TAssistantWexForm::CurrentPageName() const
{
    return notebook_->currentWidget()->objectName();
}

TTovanButton* TAssistantWexForm::SeeAlsoButton() const
{
    // Indexed by the notebook's current page, in the order the See also buttons were stored; at()
    // throws on an index outside the three.
    return seeAlsoButtons_.at(std::size_t(notebook_->currentIndex()));
}

void TAssistantWexForm::GBNextClick()
{
    // The guard keeps a click from paging past the last page, just as the one below keeps it from
    // going before page 1.
    if (currentPage_ < pageCount_)
        InitPageOfTopics(currentPage_ + 1);
}

void TAssistantWexForm::GBPrevClick()
{
    if (currentPage_ > 1)
        InitPageOfTopics(currentPage_ - 1);
}

void TAssistantWexForm::GButtonclick(int button)
{
    // Rejects the -1 of an unused button and any index beyond the loaded topics.
    const int topic = buttonTopic_.at(std::size_t(button));
    if (topic < 0 || topic >= TopicCount())
        return;
    // The button caption is the question InitPageOfTopics set from topics_[topic].
    const QString& question = topicButtons_[std::size_t(button)]->Caption();
    const QString& answer = topics_[std::size_t(topic)].Answer;

    // The label cannot scroll: an answer taller than it goes to the memo.
    const QFontMetrics fm(labelPageLabel_->font());
    // The answer is wrapped at the label's width with the same flags the label uses, and its
    // height is then compared with the label's 224 pixels.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, labelPageLabel_->width(), kUnboundedHeight),
                                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, answer);
    if (wrapped.height() > labelPageLabel_->height()) {
        memoPageCaption_->setText(question);
        memoPageMemo_->setPlainText(answer);
        // Starts the memo at the top instead of keeping the scroll position of a previous long
        // answer.
        memoPageMemo_->verticalScrollBar()->setValue(0);
        notebook_->setCurrentWidget(memoPage_);
    } else {
        labelPageCaption_->setText(question);
        labelPageLabel_->setText(answer);
        notebook_->setCurrentWidget(labelPage_);
    }
}

void TAssistantWexForm::Notebook1PageChanged()
{
    // Back shows on the two answer pages only.
    backButton_->setVisible(notebook_->currentWidget() != mainPage_);
}

void TAssistantWexForm::BackButtonClick()
{
    notebook_->setCurrentWidget(mainPage_);
}

void TAssistantWexForm::CloseButtonClick()
{
    // Only hides the window; the assistant keeps it, and the next Show reuses it.
    hide();
}

void TAssistantWexForm::SeeAlsoClick()
{
    if (ShowHelpTopic)
        ShowHelpTopic(kFaqHelpContext);
}

void TAssistantWexForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas;
    canvas.Begin(&painter);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(FromQColor(palette().color(QPalette::Window)));
    // The border is drawn with the same corner sizes as the mask, so the black outline follows the
    // cut edge.
    canvas.RoundRect(1, 1, width() - 1, height() - 1, width() / 8, height() / 8);
    canvas.End();
}

void TAssistantWexForm::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking, turned on in FormCreate, delivers moves without a pressed button, so the
    // cursor is reset whenever the pointer is over the form's own area.
    SetScreenCursor(crDefault);
    QWidget::mouseMoveEvent(event);
}

void TAssistantWexForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // titleBar_ is checked because change events can arrive while FormCreate has not yet made the
    // bar.
    if (event->type() == QEvent::WindowTitleChange && titleBar_ != nullptr)
        titleBar_->update();
}

} // namespace pennaro

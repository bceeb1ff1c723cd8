/*
 * Shows a recorded print job in a TFilePreview scroll box, with zoom buttons, mouse zoom,
 * arrow-key scrolling and help. A recording comes in before the show, either as a device the
 * caller keeps alive (SetStream) or as bytes kept in the form's own buffer (SetRecording). The
 * first show restores the window placement, starts the preview and sets the starting zoom. Any
 * close while visible saves the placement and finishes the preview. One event filter, installed on
 * every child, routes the arrow keys and the viewport's mouse presses.
 */
#include "Prevue.h"

#include "printengine/FilePreview.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>

namespace pennaro {

namespace {

enum class Glyph { ZoomIn, ZoomOut, PageWidth, Page };

// A magnifying glass; the zoom buttons add a plus, a minus, a page with
// arrows across it or a whole page.
QPixmap MagnifierPixmap(int size, Glyph glyph, bool plain)
{
    // Shapes are drawn on a 16-unit grid scaled by s, so the 16 and 32 pixel versions match: at
    // size 32, s is 2 and the lens spans 2 to 20.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size / 16.0;
    // A plain pixmap is the lens alone, used for the viewport cursor. The zoom-in and zoom-out
    // icons add marks inside the lens.
    if (plain || glyph == Glyph::ZoomIn || glyph == Glyph::ZoomOut) {
        p.setPen(QPen(Qt::black, 1.5 * s));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1 * s, 1 * s, 9 * s, 9 * s));
        p.setPen(QPen(Qt::black, 2.5 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5 * s, 9.5 * s), QPointF(14.5 * s, 14.5 * s));
        if (!plain) {
            p.setPen(QPen(Qt::black, 1.2 * s));
            p.drawLine(QPointF(3.5 * s, 5.5 * s), QPointF(7.5 * s, 5.5 * s));
            // The plus is the minus's horizontal bar with a vertical bar crossing it.
            if (glyph == Glyph::ZoomIn)
                p.drawLine(QPointF(5.5 * s, 3.5 * s), QPointF(5.5 * s, 7.5 * s));
        }
        return pm;
    }
    // The two page glyphs have no lens.
    p.setPen(QPen(Qt::black, 1.0 * s));
    p.setBrush(Qt::white);
    if (glyph == Glyph::Page) {
        p.drawRect(QRectF(4 * s, 1.5 * s, 8 * s, 13 * s));
    } else {
        // The page-width glyph is a wider page with a double-headed arrow across its middle.
        p.drawRect(QRectF(2.5 * s, 1.5 * s, 11 * s, 13 * s));
        p.drawLine(QPointF(4 * s, 8 * s), QPointF(12 * s, 8 * s));
        p.drawLine(QPointF(4 * s, 8 * s), QPointF(6 * s, 6 * s));
        p.drawLine(QPointF(4 * s, 8 * s), QPointF(6 * s, 10 * s));
        p.drawLine(QPointF(12 * s, 8 * s), QPointF(10 * s, 6 * s));
        p.drawLine(QPointF(12 * s, 8 * s), QPointF(10 * s, 10 * s));
    }
    return pm;
}

} // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::FormCreate()
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Label Preview"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(608, 424);

    filePreview_ = new TFilePreview(this);
    filePreview_->setObjectName(QStringLiteral("ScrollBox1"));
    filePreview_->SetZoomInc(10.0);
    filePreview_->SetMarginPercent(2.5);
    filePreview_->SetShadowDepth(5);
    filePreview_->OnPageChange = [this] { FilePreview1PageChange(); };
    // The component redraws the page itself whenever the factor changes.
    filePreview_->OnPageMouseDown = [this](Qt::MouseButton button) { ScrollBox1MouseDown(button); };
    // The form filters the viewport's events, so it sees mouse presses before the component does.
    filePreview_->viewport()->installEventFilter(this);
    // The hotspot (5, 5) sits near the centre of the lens, which spans 1 to 10 at size 16.
    filePreview_->viewport()->setCursor(QCursor(MagnifierPixmap(16, Glyph::ZoomIn, true), 5, 5));
    filePreview_->setWhatsThis(QStringLiteral("The page as it will print. Click the left mouse button on it to "
                                              "zoom in, any other button to zoom out."));

    auto* row = new QHBoxLayout;
    // Icons are drawn at 32 pixels and shown at 16. The lambda captures row and this by reference
    // and is used only while FormCreate runs.
    const auto addZoomButton = [&](const char* name, Glyph glyph, const QString& hint, void (TPreviewForm::*click)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(MagnifierPixmap(32, glyph, false)));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(hint);
        b->setWhatsThis(hint);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, click);
        row->addWidget(b);
    };
    addZoomButton("sbZoomIn", Glyph::ZoomIn, QStringLiteral("Zoom in"), &TPreviewForm::SBZoomInClick);
    addZoomButton("sbZoomOut", Glyph::ZoomOut, QStringLiteral("Zoom out"), &TPreviewForm::SBZoomOutClick);
    addZoomButton("sbZoomPageWidth", Glyph::PageWidth, QStringLiteral("Fit the page width"),
                  &TPreviewForm::SBZoomPageWidthClick);
    addZoomButton("sbZoomPage", Glyph::Page, QStringLiteral("Show the whole page"), &TPreviewForm::SBZoomPageClick);
    row->addStretch();

    closeButton_ = new QPushButton(QStringLiteral("Ok"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    // As the default button, Close answers Enter; with autoDefault off, Help does not take Enter
    // over when it has the focus.
    closeButton_->setDefault(true);
    closeButton_->setWhatsThis(QStringLiteral("Closes the preview."));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("Helpbutton"));
    help->setAutoDefault(false);
    help->setWhatsThis(QStringLiteral("Shows the help page of the preview."));
    connect(help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    auto* mouseHelp = new QToolButton(this);
    mouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    mouseHelp->setText(QStringLiteral("?"));
    mouseHelp->setWhatsThis(QStringLiteral("Click this button, then a control, to learn what the control does."));
    connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
    row->addWidget(closeButton_);
    row->addWidget(help);
    row->addWidget(mouseHelp);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 4);
    outer->addWidget(filePreview_, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 0, 6, 0);
    bar->addLayout(row);
    outer->addLayout(bar);

    // The arrow keys scroll the page whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The flag makes the first showEvent run FormActivate.
    firstActivation_ = true;
}

void TPreviewForm::SetStream(QIODevice* stream)
{
    // The device is not owned here and must stay valid while the preview reads it.
    filePreview_->SetStream(stream);
}

void TPreviewForm::SetRecording(const QByteArray& recording)
{
    // The old buffer is closed before its data is replaced, then reopened read-only, so the
    // preview always reads from the start of the new recording.
    ownedRecording_.close();
    ownedRecording_.setData(recording);
    ownedRecording_.open(QIODevice::ReadOnly);
    filePreview_->SetStream(&ownedRecording_);
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation runs after the base show, and only the first time.
    if (firstActivation_)
        FormActivate();
}

void TPreviewForm::FormActivate()
{
    // The flag is cleared first, so a later show never repeats the activation.
    firstActivation_ = false;
    if (RestorePlacement)
        RestorePlacement(*this);
    // A stream without a valid recording leaves the page empty.
    if (filePreview_->Stream() != nullptr)
        filePreview_->Start();
    // The starting zoom is set after Start, on every first show.
    filePreview_->SetZoomFactor(kStartZoom);
}

// Accept, reject and closing the window all end in done, so FormClose runs on each path while the
// form is visible.
void TPreviewForm::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TPreviewForm::FormClose()
{
    if (SavePlacement)
        SavePlacement(*this);
    // Finish runs only on an active preview, which is not the case when no stream was set.
    if (filePreview_->Active())
        filePreview_->Finish();
}

void TPreviewForm::SBZoomInClick()
{
    filePreview_->ZoomIn();
}

void TPreviewForm::SBZoomOutClick()
{
    filePreview_->ZoomOut();
}

void TPreviewForm::SBZoomPageWidthClick()
{
    filePreview_->ZoomToPageWidth();
}

void TPreviewForm::SBZoomPageClick()
{
    filePreview_->ZoomToPage();
}

void TPreviewForm::FilePreview1PageChange()
{
    // The page number is counted from the first page, so a CurrentPage of 5 with a FirstPage of 5
    // shows "Page 1".
    setWindowTitle(QStringLiteral("Preview Page %1 of %2")
                       .arg(filePreview_->CurrentPage() - filePreview_->FirstPage() + 1)
                       .arg(filePreview_->PageCount()));
}

void TPreviewForm::ScrollBox1MouseDown(Qt::MouseButton button)
{
    // The left button zooms in; the right, middle or any other button zooms out.
    if (button == Qt::LeftButton)
        SBZoomInClick();
    else
        SBZoomOutClick();
}

// Up and Down move the vertical scroll bar one step, clamped to 0 and to its maximum. True means
// the key was handled and should be swallowed; every other key returns false.
bool TPreviewForm::FormKeyDown(int key)
{
    QScrollBar* bar = filePreview_->verticalScrollBar();
    switch (key) {
    case Qt::Key_Up: bar->setValue(std::max(0, bar->value() - bar->singleStep())); return true;
    case Qt::Key_Down: bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep())); return true;
    default: return false;
    }
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys on the numeric keypad arrive with KeypadModifier, so both forms scroll; Shift
        // or Ctrl combinations pass through.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (FormKeyDown(key->key()))
                return true;
    } else if (watched == filePreview_->viewport() && event->type() == QEvent::MouseButtonPress) {
        ScrollBox1MouseDown(static_cast<QMouseEvent*>(event)->button());
        // The press is consumed, so the component never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::keyPressEvent(QKeyEvent* event)
{
    // Only unmodified keys reach FormKeyDown here, unlike the event filter, which also accepts
    // keypad keys.
    if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void TPreviewForm::HelpButtonClick()
{
    // Without a handler, Help does nothing.
    if (ShowHelpTopic)
        ShowHelpTopic(kHelpContext);
}

} // namespace pennaro

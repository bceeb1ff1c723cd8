/*
 * A design panel widget that owns the selection frame and paints a card. It caches a background
 * image of the card's shape, pictures, outline and grid, then draws the elements, selection marks
 * and XOR outlines through a back buffer. Qt mouse events go to the frame, the topmost element
 * under the pointer or the panel's own rubber band; presses, releases, double-clicks and keys run
 * inside RunUserCommand under a command name. pressTarget_ and pressElement_ remember where a
 * press went so that its moves and release follow it, and ControlRemoved clears them. It also
 * saves designs at zoom 1, rescales loaded elements and keeps per-process scratch files.
 */
#include "Gbasepnl.h"

#include "elements/GGraphc.h"
#include "files/DesignStreamReader.h"
#include "files/LabelObjectFiler.h"
#include "platform/CommandBoundary.h"
#include "platform/FileAccess.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <optional>
#include <signal.h>
#include <unordered_set>

namespace pennaro {

namespace {

// The panel's private message: refit the selection frame once the bounds
// change that asked for it has completed.
const QEvent::Type kRefitEvent = static_cast<QEvent::Type>(QEvent::User + 1066);

constexpr QRgb kGridDots = 0xFF008000; // dark green

// Runs queued events before returning. SetScale calls it while scaling_ is still set, so
// LabelChanged does not report whatever those events change.
void ProcessPendingMessages()
{
    QCoreApplication::processEvents();
}

// 8 x 8 grid pattern: dark green dots, white elsewhere (white leaves what is
// below unchanged when combined by AND).
QImage GridPattern(TGridSize size)
{
    // With gs4x4 the dots fall at 2,2, 6,2, 2,6 and 6,6 of the cell; otherwise only at 2,2. Tiled
    // by the brush, this gives a dot every 4 or 8 pixels.
    QImage cell(8, 8, QImage::Format_RGB32);
    cell.fill(Qt::white);
    const int step = size == gs4x4 ? 4 : 8;
    for (int y = 2; y < 8; y += step)
        for (int x = 2; x < 8; x += step)
            cell.setPixel(x, y, kGridDots);
    return cell;
}

// What a key does, for the undo step it makes: the arrows nudge the
// selection (consecutive nudges merge into one step).
QString KeyCommandName(const QKeyEvent* event)
{
    // The name depends on the key alone, not on Ctrl; PanelKeyDown decides what the key really
    // does.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return QStringLiteral("Nudge");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_X: return QStringLiteral("Cut");
    case Qt::Key_V: return QStringLiteral("Paste");
    default: return QStringLiteral("Key");
    }
}

// Scratch files of copies that are no longer running ("Clipbrd.<pid>.tmp").
void RemoveStaleScratchFiles(const QString& folder)
{
    // The second dot-separated field is read as a process id, so "Clipbrd.1234.tmp" gives 1234. A
    // file is removed only when kill with signal 0 fails with ESRCH, meaning no such process
    // exists; a permission error leaves the file in place.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("Clipbrd.*.tmp"), QStringLiteral("TempFile.*.tmp")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.section(QLatin1Char('.'), 1, 1).toLongLong(&ok);
        if (ok && pid > 0 && pid <= 0x7fffffff && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            RemoveFile(folder + name);
    }
}

} // namespace

TGBasePanel::TGBasePanel(TComponent* owner, QWidget* parent) : QWidget(parent), owner_(owner), frame_(*this)
{
    // The opaque-paint attribute fits paintEvent, which covers every dirty pixel from the back
    // buffer. Mouse tracking lets moves without a button reach RouteMove for hover cursors and
    // grab zones.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(24, 24);
    // Each running copy has its own clipboard file, so that two copies
    // sharing a program folder never delete each other's.
    const QString folder = ProgramFolder();
    RemoveStaleScratchFiles(folder);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    clipboardFile_ = folder + QStringLiteral("Clipbrd.%1.tmp").arg(pid);
    tempFile_ = folder + QStringLiteral("TempFile.%1.tmp").arg(pid);
    BuildPanelMenu();
    // The menu is built before the frame gets its pointer, so the frame's right-click fallback
    // always has one.
    frame_.PanelMenu = panelMenu_.get();
}

TGBasePanel::~TGBasePanel()
{
    // The element clipboard lasts as long as the panel.
    RemoveFile(clipboardFile_);
    RemoveFile(tempFile_);
    // Elements belong to the owner; they only leave the panel here.
    frame_.ClearSelection();
    while (!Controls().empty())
        Controls().back()->SetParent(nullptr);
}

std::vector<TGGraphicControl*> TGBasePanel::Elements() const
{
    std::vector<TGGraphicControl*> out;
    out.reserve(Controls().size());
    // Kept in Controls() order, where later entries are on top: painting follows this order and
    // ElementAt searches it from the end.
    for (TControl* c : Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            out.push_back(e);
    return out;
}

void TGBasePanel::InvalidateRect(const QRect& r)
{
    update(r);
}

bool TGBasePanel::IsSelected(const TGGraphicControl* element) const
{
    return frame_.IsSelected(element);
}

void TGBasePanel::SetScreenCursor(TCursor cursor)
{
    pennaro::SetScreenCursor(cursor);
}

void TGBasePanel::LabelChanged()
{
    // Zooming and printing change geometry without changing the design, so their notices are not
    // passed on.
    if (!scaling_ && !printing_ && LabelChangedEvent)
        LabelChangedEvent(this);
}

void TGBasePanel::SetDrawOutline(bool v)
{
    if (v == drawOutline_)
        return;
    drawOutline_ = v;
    // These setters only mark the cached background stale; the next paint recomposes it.
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::SetShape(TLabelShapeType v)
{
    if (v == shape_)
        return;
    shape_ = v;
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::SetGridSize(TGridSize v)
{
    if (v == gridSize_)
        return;
    gridSize_ = v;
    const int step = v == gs4x4 ? 4 : 8;
    frame_.SetGridX(step);
    frame_.SetGridY(step);
    // SetGridX and SetGridY also make the step the active grid, so with snapping off the grid is
    // set back to 1 here.
    if (!snapToGrid_)
        frame_.SetSnapToGrid(false);
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::SetShowGrid(bool v)
{
    if (v == showGrid_)
        return;
    showGrid_ = v;
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::SetSnapToGrid(bool v)
{
    if (v == snapToGrid_)
        return;
    snapToGrid_ = v;
    frame_.SetSnapToGrid(v);
    // The frame's grid steps follow the panel's grid size whenever snapping is turned on; while
    // they already match, SetGridX and SetGridY change nothing.
    if (v) {
        const int step = gridSize_ == gs4x4 ? 4 : 8;
        frame_.SetGridX(step);
        frame_.SetGridY(step);
    }
}

void TGBasePanel::SetPicture(const QImage& p)
{
    picture_ = p;
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::SetColorPicture(const QImage& p)
{
    colorPicture_ = p;
    backgroundDirty_ = true;
    update();
}

void TGBasePanel::resizeEvent(QResizeEvent*)
{
    // Only marks the background stale; paintEvent also checks the image size against the widget's.
    backgroundDirty_ = true;
}

// White card, both pictures inside the outline, the outline, the grid dots.
void TGBasePanel::ComposeBackground()
{
    const int w = width(), h = height();
    if (background_.size() != size())
        background_ = QImage(size(), QImage::Format_RGB32);
    background_.fill(Qt::white);
    QPainter p(&background_);
    QPainterPath outline;
    // The shape box is one pixel larger than the widget, so the clip path reaches the last row and
    // column.
    const QRectF box(0, 0, w + 1, h + 1);
    switch (shape_) {
    case lsRectangle: outline.addRect(box); break;
    case lsRoundRect: outline.addRoundedRect(box, 12, 12); break;
    case lsEllipse: outline.addEllipse(box); break;
    }
    // Both pictures are stretched to the whole panel and clipped to the card's shape; the colour
    // picture is drawn over the other.
    for (const QImage* pic : {&picture_, &colorPicture_}) {
        if (pic->isNull())
            continue;
        p.save();
        p.setClipPath(outline);
        p.drawImage(QRect(0, 0, w, h), *pic);
        p.restore();
    }
    if (drawOutline_) {
        TCanvas c;
        c.Begin(&p);
        c.Pen().SetStyle(psDot);
        c.Brush().SetStyle(bsClear);
        if (shape_ == lsRectangle)
            c.Rectangle(0, 0, w, h);
        else if (shape_ == lsRoundRect)
            c.RoundRect(0, 0, w, h, 24, 24);
        else
            c.Ellipse(0, 0, w, h);
        c.End();
    }
    if (showGrid_) {
        p.save();
        p.setClipPath(outline);
        // The grid is combined with AND, so the dots darken whatever they cover.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.fillRect(QRect(0, 0, w, h), QBrush(GridPattern(gridSize_)));
        p.restore();
    }
    backgroundDirty_ = false;
}

QRect TGBasePanel::BandOutline() const
{
    // While dragging up or to the left, bandRect_ has its right edge below its left; the outline
    // normalises it.
    if (!rubberBandActive_)
        return QRect();
    // Normalised; the right and bottom edges are exclusive.
    return QRect(QPoint(std::min(bandRect_.Left, bandRect_.Right), std::min(bandRect_.Top, bandRect_.Bottom)),
                 QPoint(std::max(bandRect_.Left, bandRect_.Right) - 1, std::max(bandRect_.Top, bandRect_.Bottom) - 1));
}

void TGBasePanel::paintEvent(QPaintEvent* event)
{
    if (backgroundDirty_ || background_.size() != size())
        ComposeBackground();
    if (backBuffer_.size() != size())
        backBuffer_ = QImage(size(), QImage::Format_RGB32);
    const QRect dirty = event->rect();
    QPainter p(&backBuffer_);
    p.setClipRect(dirty);
    // Only the dirty part of the back buffer is refreshed from the background.
    p.drawImage(dirty.topLeft(), background_, dirty);

    TCanvas surface;
    surface.Begin(&p);
    surfaceCanvas_ = &surface;
    // Elements are tested with bounds grown by 3 px, because their selection marks reach outside
    // their bounds.
    for (TGGraphicControl* e : Elements())
        if (e->Visible() && e->BoundsRect().adjusted(-3, -3, 3, 3).intersects(dirty))
            e->PaintOnPanel(&p, dirty);
    // The frame is on top: the marks of every selected element again.
    for (TGGraphicControl* e : frame_.Selection())
        e->DrawSelectionMarks();
    // surfaceCanvas_ points at this stack canvas only while elements paint, and is reset before
    // the canvas goes out of scope.
    surfaceCanvas_ = nullptr;

    // Rubber bands: white dotted outlines in XOR mode.
    surface.Pen().SetColor(clWhite);
    surface.Pen().SetStyle(psDot);
    surface.Pen().SetMode(pmXor);
    surface.Brush().SetStyle(bsClear);
    for (const QRect& r : {BandOutline(), frame_.DragOutline(), frame_.NudgeOutline()})
        if (!r.isNull())
            surface.Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    surface.End();
    p.end();

    QPainter screen(this);
    // The dirty part of the finished back buffer is copied to the screen in one step.
    screen.drawImage(dirty.topLeft(), backBuffer_, dirty);
}

void TGBasePanel::SetScale(float newScale)
{
    if (newScale == scale_)
        return;
    scaling_ = true;
    // A zero scale is treated as 1 before 1/scale_ is taken below.
    if (scale_ * 10 == 0)
        scale_ = 1.0f;
    // Like the elements, the card keeps its size at zoom 1 while zoomed and
    // each zoom starts from it, so zooming back gives the card its size.
    if (scale_ == 1.0f || size() != zoomedSize_) {
        const float back = 1.0f / scale_;
        unzoomedSize_ = scale_ == 1.0f ? size()
                                       : QSize(Round(static_cast<long double>(width()) * back),
                                               Round(static_cast<long double>(height()) * back));
    }
    zoomedSize_ = newScale == 1.0f ? unzoomedSize_
                                   : QSize(Round(static_cast<long double>(unzoomedSize_.width()) * newScale),
                                           Round(static_cast<long double>(unzoomedSize_.height()) * newScale));
    resize(zoomedSize_);
    scale_ = newScale;
    for (TGGraphicControl* e : Elements())
        e->SetScale(newScale);
    ProcessPendingMessages();
    scaling_ = false;
    update();
}

void TGBasePanel::SaveToFile(const QString& fileName)
{
    // Saving always happens at zoom 1. The previous zoom comes back on both the normal and the
    // throwing path, and the exception is rethrown.
    const float remembered = scale_;
    if (scale_ != 1.0f)
        SetScale(1.0f);
    try {
        for (TGGraphicControl* e : Elements())
            e->PrepareForSave();
        TGLabelObjectFiler().SaveDesign(*this, fileName);
        AfterFileHook();
    } catch (...) {
        if (remembered != 1.0f)
            SetScale(remembered);
        throw;
    }
    if (remembered != 1.0f)
        SetScale(remembered);
}

void TGBasePanel::LoadFromFile(const QString& fileName)
{
    // A file that does not exist is ignored without error.
    if (!StatFile(fileName).exists)
        return;
    LoadDesignData(ReadDesignFile(fileName));
}

void TGBasePanel::LoadDesignData(const QByteArray& data)
{
    // The count before reading lets ElementsRead touch only the new elements, so a load adds to
    // what the panel already holds.
    const std::size_t before = Controls().size();
    ReadDesignStream(data, owner_, this);
    ElementsRead(before);
}

void TGBasePanel::ElementsRead(std::size_t first)
{
    // Files hold zoom-1.0 geometry: bring what was read to the view's zoom,
    // so that a design opened while zoomed looks as one zoomed after opening.
    if (scale_ != 1.0f) {
        scaling_ = true;
        for (std::size_t i = first; i < Controls().size(); ++i)
            if (auto* e = dynamic_cast<TGGraphicControl*>(Controls()[i]))
                e->SetScale(scale_);
        scaling_ = false;
    }
    // ReattachAll hooks the handlers and the scale of every element, not only the new ones.
    ReattachAll();
    // Each element's first bounds check records where it was read; done here,
    // while the caller still counts notices as part of the loading, and not
    // at the first paint, which would report the design changed.
    for (std::size_t i = first; i < Controls().size(); ++i)
        if (auto* e = dynamic_cast<TGGraphicControl*>(Controls()[i]))
            e->BoundsChanged();
    AfterFileHook();
    update();
}

void TGBasePanel::AtZoomOne(TGGraphicControl* element, const std::function<void()>& fn)
{
    if (element->Scale() == 1.0f) {
        fn();
        return;
    }
    // The element alone goes to zoom 1 and back; the notices that raises
    // are no change of the design.
    const bool wasScaling = scaling_;
    scaling_ = true;
    const float zoom = element->Scale();
    element->SetScale(1.0f);
    try {
        fn();
    } catch (...) {
        element->SetScale(zoom);
        scaling_ = wasScaling;
        throw;
    }
    element->SetScale(zoom);
    scaling_ = wasScaling;
}

void TGBasePanel::DestroyElement(TGGraphicControl* element)
{
    // Deselected before deletion so that the frame holds no dangling pointer.
    frame_.RemoveFromSelection(element);
    delete element;
}

void TGBasePanel::ClearAll()
{
    frame_.ClearSelection();
    // Deletes from the back until empty; each delete must remove the control from Controls() for
    // this to end.
    while (!Controls().empty())
        delete Controls().back();
    update();
}

QString TGBasePanel::UniqueName(const QString& prefix) const
{
    // Tries prefix1 to prefix1000. Without an owner, prefix1 is returned; if all are taken, an
    // empty name is returned.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = prefix + QString::number(n);
        if (owner_ == nullptr || owner_->FindComponent(name) == nullptr)
            return name;
    }
    return QString();
}

void TGBasePanel::AddNewElement(TGGraphicControl* element, QRect r)
{
    // Hidden while parent, name and geometry are set, so no half-set state is shown. The size is
    // at least 10x15.
    element->SetVisible(false);
    element->SetParent(this);
    element->SetName(UniqueName(QStringLiteral("Special")));
    element->SetTop(r.top());
    element->SetLeft(r.left());
    element->SetWidth(std::max(10, r.width()));
    element->SetHeight(std::max(15, r.height()));
    AttachElement(element);
    element->AssignScale(scale_);
    element->SetVisible(true);
    LabelChanged();
    ProcessPendingMessages();
}

void TGBasePanel::AttachElement(TGGraphicControl* element)
{
    // Each handler converts element coordinates to panel coordinates by adding the element's Left
    // and Top. Assigning replaces any earlier handlers, so attaching twice does no harm.
    element->OnMouseDown = [this](TGGraphicControl* e, TMouseButton b, TShiftState s, int x, int y) {
        ElementMouseDown(e, b, s, x, y);
    };
    element->OnMouseMove = [this](TGGraphicControl* e, TShiftState s, int x, int y) {
        if (pointing_)
            pennaro::SetScreenCursor(crHandPoint);
        PanelMouseMove(s, e->Left() + x, e->Top() + y);
    };
    element->OnMouseUp = [this](TGGraphicControl* e, TMouseButton b, TShiftState s, int x, int y) {
        PanelMouseUp(b, s, e->Left() + x, e->Top() + y);
    };
    // A double-click uses the cursor's current position, mapped into the panel.
    element->OnDblClick = [this](TGGraphicControl* e) { ElementDoubleClick(e, mapFromGlobal(QCursor::pos()), false); };
}

void TGBasePanel::ReattachAll()
{
    const auto& controls = Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (auto* e = dynamic_cast<TGGraphicControl*>(*it)) {
            AttachElement(e);
            e->AssignScale(scale_);
        }
}

void TGBasePanel::RequestRefit()
{
    // One pending refit serves every bounds change before it runs.
    if (refitPending_)
        return;
    // The refit runs later in customEvent, after the bounds change that asked for it has
    // completed.
    refitPending_ = true;
    QCoreApplication::postEvent(this, new QEvent(kRefitEvent));
}

void TGBasePanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The card's and the elements' menus open on the right press; the
    // platform's context-menu request that follows is theirs too, and must
    // not reach the scroll box's "What's this?" menu behind the card.
    event->accept();
}

void TGBasePanel::customEvent(QEvent* event)
{
    if (event->type() == kRefitEvent) {
        // The flag is cleared before the refit, so a refit requested during it posts a new event.
        refitPending_ = false;
        frame_.RefitFrame();
    }
}

void TGBasePanel::RemoveStrayElements()
{
    frame_.ClearSelection();
    // Works on a copy, since each delete changes Controls(). An element is removed when it starts
    // within 10 px of the far edge or beyond, or has no area: on a panel 200 high, Top 195 is
    // removed.
    const std::vector<TGGraphicControl*> elements = Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TGGraphicControl* e = *it;
        if (e->Top() > height() - 10 || e->Left() > width() - 10 || e->Width() < 1 || e->Height() < 1)
            delete e;
    }
}

void TGBasePanel::PrintElements(TPrintSurface& report, double x, double y)
{
    // The offsets x and y pass unchanged to each element's print routine.
    for (TGGraphicControl* e : Elements())
        e->PrintTo(report, x, y);
}

TGGraphicControl* TGBasePanel::ElementAt(QPoint p) const
{
    const auto& controls = Controls();
    // Searches from the end, so the topmost visible element containing the point wins.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        auto* e = dynamic_cast<TGGraphicControl*>(*it);
        if (e != nullptr && e->Visible() && e->BoundsRect().contains(p))
            return e;
    }
    return nullptr;
}

// --- The mouse on the panel's own surface ---------------------------------

void TGBasePanel::PanelMouseDown(TMouseButton button, TShiftState, int x, int y)
{
    bandRect_ = TRect{x, y, x, y};
    // A non-left press opens the panel's menu. A left press starts a rubber band both when
    // pointing, to select, and when placing, to give a new element its bounds.
    if (button != mbLeft) {
        panelMenu_->Popup(QCursor::pos());
        return;
    }
    rubberBandActive_ = true;
    pennaro::SetScreenCursor(crHandPoint);
}

void TGBasePanel::PanelMouseMove(TShiftState, int x, int y)
{
    if (!rubberBandActive_)
        return;
    pennaro::SetScreenCursor(crHandPoint);
    // The old band is invalidated before its corner moves and the new one after, so both are
    // repainted.
    update(BandOutline().adjusted(-1, -1, 1, 1));
    bandRect_.Right = x;
    bandRect_.Bottom = y;
    update(BandOutline().adjusted(-1, -1, 1, 1));
}

void TGBasePanel::PanelMouseUp(TMouseButton, TShiftState shift, int x, int y)
{
    if (rubberBandActive_) {
        TRect& r = bandRect_;
        // Normalises the band: pressing at x 50 and releasing at 20 gives Left 20 and Right 50.
        // The band's right and bottom are exclusive.
        if (r.Right < r.Left) {
            r.Right = r.Left;
            r.Left = x;
        }
        if (r.Bottom < r.Top) {
            r.Bottom = r.Top;
            r.Top = y;
        }
        const QRect band(QPoint(r.Left, r.Top), QSize(r.Right - r.Left, r.Bottom - r.Top));
        update(band.adjusted(-1, -1, 1, 1));
        rubberBandActive_ = false;
        // When pointing, the band selects; otherwise it becomes the new element's box and
        // DroppedObjectEvent is told.
        if (pointing_) {
            SelectInRect(band, shift.shift);
            frame_.Repaint();
        } else {
            CreateElement(band);
            if (DroppedObjectEvent)
                DroppedObjectEvent(band);
        }
    }
    if (pointing_)
        pennaro::SetScreenCursor(crDefault);
}

// r: the band, right and bottom exclusive; a partial overlap selects.
void TGBasePanel::SelectInRect(QRect r, bool shift)
{
    // The list in order, with a set to find its members; toggled-off
    // members are dropped at the end.
    std::vector<TGGraphicControl*> list;
    std::unordered_set<TGGraphicControl*> listed, dropped;
    // With shift the current selection is kept, and an overlapped element already selected is
    // toggled off. With A selected and a band over A and B, the result is B alone. Elements are
    // visited from the topmost down, so a fresh selection lists the top elements first.
    if (shift) {
        list = frame_.Selection();
        listed.insert(list.begin(), list.end());
    }
    frame_.ClearSelection();
    const std::vector<TGGraphicControl*> elements = Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TGGraphicControl* e = *it;
        const QRect b = e->BoundsRect();
        // Overlap uses half-open edges on both rectangles, so merely touching edges does not
        // select.
        const bool overlaps = b.left() < r.left() + r.width() && r.left() < b.left() + b.width() &&
                              b.top() < r.top() + r.height() && r.top() < b.top() + b.height();
        if (!overlaps)
            continue;
        if (shift && listed.count(e) != 0 && dropped.count(e) == 0) {
            dropped.insert(e);
        } else {
            dropped.erase(e);
            if (listed.insert(e).second)
                list.push_back(e);
        }
    }
    for (TGGraphicControl* e : list)
        if (dropped.count(e) == 0)
            frame_.AddToSelection(e);
}

void TGBasePanel::ElementMouseDown(TGGraphicControl* element, TMouseButton button, TShiftState shift, int x, int y)
{
    const int px = element->Left() + x, py = element->Top() + y;
    // When placing, or on an unselectable element, the press acts on the panel's surface at the
    // panel point.
    if (!pointing_ || element->Unselectable()) {
        PanelMouseDown(button, shift, px, py);
        return;
    }
    // Shift adds the element to the selection; a plain press replaces the selection with it.
    if (!shift.shift)
        frame_.ClearSelection();
    frame_.AddToSelection(element);
    frame_.Repaint();
    if (frame_.SelectedCount() == 1 && button == mbRight && element->ContextMenu() != nullptr)
        element->ContextMenu()->Popup(QCursor::pos());
}

void TGBasePanel::ElementDoubleClick(TGGraphicControl* element, QPoint p, bool fromFrame)
{
    if (fromFrame) {
        // Several selected elements ignore a double-click. Otherwise the selected element under
        // the point, with a 2 px margin, runs its edit handler or shows its menu.
        if (frame_.SelectedCount() > 1)
            return;
        for (TGGraphicControl* e : frame_.Selection())
            if (e->BoundsRect().adjusted(-2, -2, 2, 2).contains(p)) {
                if (e->EditHandler) {
                    // The action may destroy the element (and its handler): run a copy.
                    std::function<void(TGGraphicControl*)> edit = e->EditHandler;
                    // Marked before the edit runs, because after it the element, and possibly the
                    // frame's state, may be gone.
                    frame_.MarkDoubleClicked();
                    edit(e);
                    return;
                }
                if (e->ContextMenu() != nullptr)
                    e->ContextMenu()->Popup(mapToGlobal(p));
                break;
            }
    } else if (element != nullptr && element->ContextMenu() != nullptr) {
        element->ContextMenu()->Popup(mapToGlobal(p));
    }
    frame_.MarkDoubleClicked();
}

void TGBasePanel::FrameMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // x and y are frame coordinates and become panel coordinates here.
    const QPoint p = frame_.Bounds().topLeft() + QPoint(x, y);
    if (!pointing_) {
        PanelMouseDown(button, shift, p.x(), p.y());
        return;
    }
    // Shift-click in pointing mode drops the selected elements whose exact bounds contain the
    // point. If none does, the selection is left untouched; otherwise rebuilding it keeps the
    // remaining elements in order.
    if (!shift.shift)
        return;
    std::vector<TGGraphicControl*> keep;
    for (TGGraphicControl* e : frame_.Selection())
        if (!e->BoundsRect().contains(p))
            keep.push_back(e);
    if (keep.size() == frame_.Selection().size())
        return;
    frame_.ClearSelection();
    for (TGGraphicControl* e : keep)
        frame_.AddToSelection(e);
}

void TGBasePanel::PanelKeyDown(int key, TShiftState shift)
{
    std::optional<EditKind> kind;
    if (shift.ctrl && key == Qt::Key_C)
        kind = EditKind::Copy;
    else if (shift.ctrl && key == Qt::Key_V)
        kind = EditKind::Paste;
    else if (shift.ctrl && key == Qt::Key_X)
        kind = EditKind::Cut;
    else if (!shift.ctrl && key == Qt::Key_Delete)
        kind = EditKind::Delete;
    // Ctrl+C, Ctrl+V, Ctrl+X and Delete without Ctrl run EditSelection under the matching command
    // name; any other key, arrows included, does nothing here.
    if (kind)
        RunUserCommand(*kind == EditKind::Copy    ? QStringLiteral("Copy")
                       : *kind == EditKind::Paste ? QStringLiteral("Paste")
                       : *kind == EditKind::Cut   ? QStringLiteral("Cut")
                                                  : QStringLiteral("Delete"),
                       [this, k = *kind] { EditSelection(k); });
}

// --- Qt's events, routed as the original surface routed them --------------

void TGBasePanel::mousePressEvent(QMouseEvent* event)
{
    RunUserCommand(QStringLiteral("Select"), [&] {
        const QPoint p = event->position().toPoint();
        const TMouseButton button = FromQtButton(event->button());
        const TShiftState shift = TShiftState::From(event->modifiers(), event->buttons());
        // The press goes first to the frame when it holds the mouse or when the press falls in its
        // shown, enabled box, then to the topmost element, then to the panel.
        if (frame_.HasMouseCapture() || (frame_.Visible() && frame_.Enabled() && frame_.Bounds().contains(p))) {
            pressTarget_ = Target::Frame;
            frame_.MouseDown(button, shift, p.x() - frame_.Bounds().x(), p.y() - frame_.Bounds().y());
            return;
        }
        if (TGGraphicControl* e = ElementAt(p)) {
            pressTarget_ = Target::Element;
            pressElement_ = e;
            // Handlers run from copies: a command they start may destroy the element.
            if (auto handler = e->OnMouseDown)
                handler(e, button, shift, p.x() - e->Left(), p.y() - e->Top());
            // When the element's handler selected it, AddToSelection made the frame take the
            // mouse, so the rest of the gesture goes to the frame and a press on an unselected
            // element can drag at once.
            if (frame_.HasMouseCapture())
                pressTarget_ = Target::Frame;
            return;
        }
        pressTarget_ = Target::Panel;
        PanelMouseDown(button, shift, p.x(), p.y());
    });
}

void TGBasePanel::RouteMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = TShiftState::From(event->modifiers(), event->buttons());
    Target target = pressTarget_;
    // Frame capture overrides the press target; with no press in progress, the target is
    // hit-tested and the previous hover target is told when it changes.
    if (frame_.HasMouseCapture())
        target = Target::Frame;
    TGGraphicControl* element = pressElement_;
    if (target == Target::None) {
        if (frame_.Visible() && frame_.Enabled() && frame_.Bounds().contains(p))
            target = Target::Frame;
        else if ((element = ElementAt(p)) != nullptr)
            target = Target::Element;
        else
            target = Target::Panel;
        HoverLeave(target, element);
    }
    switch (target) {
    case Target::Frame: frame_.MouseMove(shift, p.x() - frame_.Bounds().x(), p.y() - frame_.Bounds().y()); break;
    case Target::Element:
        if (element != nullptr && element->OnMouseMove)
            if (auto handler = element->OnMouseMove)
                handler(element, shift, p.x() - element->Left(), p.y() - element->Top());
        break;
    default: PanelMouseMove(shift, p.x(), p.y()); break;
    }
}

void TGBasePanel::ControlRemoved(TControl* c)
{
    // A pressed element that is removed sends the rest of the gesture to the panel; clearing these
    // pointers keeps later routing off the removed control.
    if (c == pressElement_) {
        pressElement_ = nullptr;
        pressTarget_ = Target::Panel;
    }
    if (c == hoverElement_) {
        hoverElement_ = nullptr;
        hoverTarget_ = Target::None;
    }
    if (auto* e = dynamic_cast<TGGraphicControl*>(c))
        frame_.RemoveFromSelection(e);
}

void TGBasePanel::HoverLeave(Target next, TGGraphicControl* nextElement)
{
    // The leave is passed on only when the target or the element changes.
    if (next == hoverTarget_ && nextElement == hoverElement_)
        return;
    if (hoverTarget_ == Target::Frame)
        frame_.MouseLeave();
    else if (hoverTarget_ == Target::Element && hoverElement_ != nullptr)
        hoverElement_->MouseLeave();
    hoverTarget_ = next;
    hoverElement_ = next == Target::Element ? nextElement : nullptr;
}

void TGBasePanel::mouseMoveEvent(QMouseEvent* event)
{
    RouteMove(event);
}

void TGBasePanel::mouseReleaseEvent(QMouseEvent* event)
{
    RunUserCommand(QStringLiteral("Move or Resize"), [&] {
        const QPoint p = event->position().toPoint();
        const TMouseButton button = FromQtButton(event->button());
        const TShiftState shift = TShiftState::From(event->modifiers(), event->buttons());
        Target target = frame_.HasMouseCapture() ? Target::Frame : pressTarget_;
        TGGraphicControl* element = pressElement_;
        // The press state is cleared before dispatch, so moves after the release hit-test again.
        pressTarget_ = Target::None;
        pressElement_ = nullptr;
        switch (target) {
        case Target::Frame: frame_.MouseUp(button, shift, p.x() - frame_.Bounds().x(), p.y() - frame_.Bounds().y()); break;
        case Target::Element:
            if (element != nullptr)
                if (auto handler = element->OnMouseUp)
                    handler(element, button, shift, p.x() - element->Left(), p.y() - element->Top());
            break;
        default: PanelMouseUp(button, shift, p.x(), p.y()); break;
        }
        // Releasing the button ends any capture.
        frame_.ReleaseCapture();
    });
}

void TGBasePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    RunUserCommand(QStringLiteral("Edit"), [&] {
        const QPoint p = event->position().toPoint();
        if (frame_.Visible() && frame_.Enabled() && frame_.Bounds().contains(p)) {
            frame_.DoubleClick(p.x() - frame_.Bounds().x(), p.y() - frame_.Bounds().y());
            return;
        }
        if (TGGraphicControl* e = ElementAt(p)) {
            // Only elements with a double-click handler react; those AttachElement hooked have
            // one, and ElementDoubleClick gets the panel point. A double-click on empty card runs
            // the panel's own OnDblClick.
            if (e->OnDblClick)
                ElementDoubleClick(e, p, false);
            return;
        }
        if (OnDblClick)
            OnDblClick();
    });
}

void TGBasePanel::leaveEvent(QEvent*)
{
    // Leaving the widget resets the hover state, so the next entry hit-tests afresh.
    hoverTarget_ = Target::None;
    hoverElement_ = nullptr;
    if (frame_.Visible())
        frame_.MouseLeave();
    else
        pennaro::SetScreenCursor(pointing_ ? crDefault : crDrag);
}

void TGBasePanel::keyPressEvent(QKeyEvent* event)
{
    RunUserCommand(KeyCommandName(event), [&] {
        const TShiftState shift = TShiftState::From(event->modifiers(), Qt::NoButton);
        // The frame takes keys only while it is focused and shown; otherwise the panel's shortcuts
        // see them.
        if (frame_.Focused() && frame_.Visible())
            frame_.KeyDown(event->key(), shift);
        else
            PanelKeyDown(event->key(), shift);
        event->accept();
    });
}

void TGBasePanel::keyReleaseEvent(QKeyEvent* event)
{
    RunUserCommand(QStringLiteral("Nudge"), [&] {
        // Held keys repeat their presses only; the one release comes at the end.
        if (event->isAutoRepeat())
            return;
        // The frame's KeyUp ignores releases when no nudge is in progress.
        frame_.KeyUp(event->key(), TShiftState::From(event->modifiers(), Qt::NoButton));
    });
}

} // namespace pennaro

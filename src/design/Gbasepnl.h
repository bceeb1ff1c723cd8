#pragma once
// The design panel: the card's drawing surface. It composes the background
// (white, pictures, outline, grid), paints the elements in z-order, runs the
// rubber bands of the pointer and creation tools, routes the mouse and keys to
// the elements and the selection frame, keeps panel and element zoom in step,
// saves and loads designs, prints the elements, and offers the edit commands.

#include "GHandle.h"
#include "elements/DesignSurface.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/Menu.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

namespace pennaro {

enum TLabelShapeType { lsRectangle, lsRoundRect, lsEllipse };
enum TGridSize { gs4x4, gs8x8 };
enum class EditKind { Cut, Copy, Paste, Delete };

class TGBasePanel : public QWidget, public DesignSurface {
public:
    // Elements created on the panel belong to owner.
    explicit TGBasePanel(TComponent* owner, QWidget* parent = nullptr);
    ~TGBasePanel() override;

    TComponent* ElementOwner() const { return owner_; }
    TGHandle& Frame() { return frame_; }
    const TGHandle& Frame() const { return frame_; }

    // DesignSurface
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    void InvalidateRect(const QRect& r) override;
    bool IsSelected(const TGGraphicControl* element) const override;
    int SelectionCount() const override { return frame_.SelectedCount(); }
    void AddToSelection(TGGraphicControl* element) override { frame_.AddToSelection(element); }
    void RemoveFromSelection(TGGraphicControl* element) override { frame_.RemoveFromSelection(element); }
    void ClearSelection() override { frame_.ClearSelection(); }
    TColor SelectionColor() const override { return frame_.Color(); }
    TColor SelectionSecondaryColor() const override { return frame_.SecondaryColor(); }
    bool Printing() const override { return printing_; }
    bool Scaling() const override { return scaling_; }
    float Scale() const override { return scale_; }
    bool Pointing() const override { return pointing_; }
    void SetScreenCursor(TCursor cursor) override;
    void LabelChanged() override;
    void PostRefitRequest() override { RequestRefit(); }
    TCanvas* SurfaceCanvas() override { return surfaceCanvas_; }
    void EditElement(TGGraphicControl* element, ElementEditCommand command) override;
    void AfterFileHook() override {}
    void ReattachAll() override;
    void AtZoomOne(TGGraphicControl* element, const std::function<void()>& fn) override;
    void ElementsRead(std::size_t first) override;
    void DestroyElement(TGGraphicControl* element) override;

    // Published settings.
    void SetPointing(bool v) { pointing_ = v; }
    bool DrawOutline() const { return drawOutline_; }
    void SetDrawOutline(bool v);
    void SetPrinting(bool v) { printing_ = v; }
    TLabelShapeType Shape() const { return shape_; }
    void SetShape(TLabelShapeType v);
    TGridSize GridSize() const { return gridSize_; }
    void SetGridSize(TGridSize v);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool v);
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool v);
    bool PreviewMode() const override { return previewMode_; }
    void SetPreviewMode(bool v) { previewMode_ = v; }
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& p);
    const QImage& ColorPicture() const { return colorPicture_; }
    void SetColorPicture(const QImage& p);
    void ClearColorPicture() { SetColorPicture(QImage()); }
    TFont& Font() { return font_; }

    std::function<void(QRect)> DroppedObjectEvent;
    std::function<void(TGBasePanel*)> LabelChangedEvent;
    std::function<void()> OnDblClick;

    void SetScale(float newScale);
    // Files hold zoom-1.0 geometry whatever the view's zoom.
    void SaveToFile(const QString& fileName);
    // Nothing when the file does not exist; throws the reader's error.
    void LoadFromFile(const QString& fileName);
    // Adds the elements of a design file's bytes, as LoadFromFile does.
    void LoadDesignData(const QByteArray& data);
    void ClearAll();
    void AddNewElement(TGGraphicControl* element, QRect r);
    void AttachElement(TGGraphicControl* element);
    void RequestRefit();
    QString UniqueName(const QString& prefix) const;
    std::vector<TGGraphicControl*> Elements() const;

    // The panel's own virtual operations.
    virtual void CreateElement(QRect r) { (void)r; }
    virtual void ElementMouseDown(TGGraphicControl* element, TMouseButton button, TShiftState shift, int x, int y);
    virtual void PrintElements(TPrintSurface& report, double x, double y);
    virtual void RemoveStrayElements();

    // Mouse on the panel's own surface, in panel coordinates.
    void PanelMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PanelMouseMove(TShiftState shift, int x, int y);
    void PanelMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void SelectInRect(QRect r, bool shift);
    void ElementDoubleClick(TGGraphicControl* element, QPoint panelPoint, bool fromFrame);
    void PanelKeyDown(int key, TShiftState shift);

    // Edit commands.
    void EditSelection(EditKind kind);
    // Adds the clipboard's elements; throws, adding nothing, when the
    // clipboard file cannot be read whole.
    void PasteClipboard();
    TPopupMenu& PanelMenu() { return *panelMenu_; }
    QString ClipboardFile() const { return clipboardFile_; }
    bool RubberBandActive() const { return rubberBandActive_; }
    QRect BandOutline() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void customEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool focusNextPrevChild(bool) override { return false; }
    // An element leaving the panel (deleted, cut) is forgotten by the mouse routing.
    void ControlRemoved(TControl* c) override;
    void resizeEvent(QResizeEvent*) override;

private:
    friend class TGHandle;
    void FrameMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ComposeBackground();
    void BuildPanelMenu();
    void UpdatePanelMenu();
    void AlignSelection(int which);
    void DeleteSelected();
    TGGraphicControl* ElementAt(QPoint p) const;
    void RouteMove(QMouseEvent* e);

    TComponent* owner_;
    TGHandle frame_;
    float scale_ = 1.0f;
    QSize unzoomedSize_, zoomedSize_; // the card at zoom 1, and as last zoomed
    bool pointing_ = true;
    QImage picture_, colorPicture_;
    std::unique_ptr<TPopupMenu> panelMenu_;
    TLabelShapeType shape_ = lsRoundRect;
    bool rubberBandActive_ = false;
    TGridSize gridSize_ = gs4x4;
    bool showGrid_ = false;
    bool snapToGrid_ = false;
    bool printing_ = false;
    std::uint32_t lastPasteTick_ = 0;
    bool drawOutline_ = false;
    bool scaling_ = false;
    QString clipboardFile_, tempFile_;
    TRect bandRect_;
    bool previewMode_ = false;
    TFont font_;

    // Painting: the composed background stays until something in it changes.
    QImage background_;
    bool backgroundDirty_ = true;
    QImage backBuffer_;
    TCanvas* surfaceCanvas_ = nullptr;
    bool refitPending_ = false;

    // Where the mouse went down: it gets the moves and the release.
    enum class Target { None, Panel, Frame, Element };
    Target pressTarget_ = Target::None;
    TGGraphicControl* pressElement_ = nullptr;
    // What the mouse was over at the last move, to tell it when it leaves.
    Target hoverTarget_ = Target::None;
    TGGraphicControl* hoverElement_ = nullptr;
    void HoverLeave(Target next, TGGraphicControl* nextElement);
};

} // namespace pennaro

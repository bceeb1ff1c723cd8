#pragma once
// A design panel without a window: holds the card's elements and a selection,
// and draws the card picture into an image. The command-line tool works on it.

#include "elements/DesignSurface.h"

#include <QImage>
#include <vector>

namespace pennaro {

class OffscreenPanel : public DesignSurface {
public:
    OffscreenPanel(int width, int height) : width_(width), height_(height) {}

    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    void SetClientSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

    bool IsSelected(const TGGraphicControl* element) const override;
    int SelectionCount() const override { return static_cast<int>(selection_.size()); }
    void AddToSelection(TGGraphicControl* element) override;
    void RemoveFromSelection(TGGraphicControl* element) override;
    void ClearSelection() override { selection_.clear(); }
    const std::vector<TGGraphicControl*>& Selection() const { return selection_; }
    TColor SelectionColor() const override { return clBlack; }
    TColor SelectionSecondaryColor() const override { return clGray; }

    bool Printing() const override { return printing_; }
    void SetPrinting(bool v) { printing_ = v; }
    bool Scaling() const override { return scaling_; }
    float Scale() const override { return scale_; }
    bool Pointing() const override { return pointing_; }
    void SetPointing(bool v) { pointing_ = v; }
    void SetScreenCursor(TCursor cursor) override { screenCursor_ = cursor; }
    TCursor ScreenCursor() const { return screenCursor_; }
    // Rescales every element.
    void SetScale(float scale);

    void LabelChanged() override;
    void PostRefitRequest() override { ++refitRequests_; }
    TCanvas* SurfaceCanvas() override { return surfaceCanvas_; }
    void SetSurfaceCanvas(TCanvas* canvas) { surfaceCanvas_ = canvas; }
    void EditElement(TGGraphicControl* element, ElementEditCommand command) override;
    void ReattachAll() override;

    int ChangeCount() const { return changes_; }
    int RefitRequests() const { return refitRequests_; }

    // The card picture: every visible element painted onto a white card,
    // without grid, outline or selection marks.
    QImage RenderCard(QSize size) const;

private:
    int width_, height_;
    std::vector<TGGraphicControl*> selection_;
    TCanvas* surfaceCanvas_ = nullptr;
    float scale_ = 1.0f;
    bool printing_ = false;
    bool scaling_ = false;
    bool pointing_ = true;
    TCursor screenCursor_ = crDefault;
    int changes_ = 0;
    int refitRequests_ = 0;
};

// Reads a design stream onto a scratch panel and throws the reader's error
// when any of it is damaged; nothing else is touched. The scratch elements
// belong to a scratch owner under the given owner, so that they find what
// the window holds for them (the master rich text engine).
void CheckDesignStream(const QByteArray& data, TComponent* owner = nullptr);

} // namespace pennaro

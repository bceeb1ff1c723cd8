#pragma once
// The rich text editor: a formatting toolbar over the engine's editing
// control, which sits on a page panel of the element's size in a scroll
// box. The zoom buttons step between 50 and 100 percent and size the page
// panel with the zoom.

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QFrame;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace pennaro {

class TColorCombo;
class TRichTextEdit;

class TRichTextLabelEditor : public QDialog {
    Q_OBJECT
public:
    explicit TRichTextLabelEditor(QWidget* parent = nullptr);
    ~TRichTextLabelEditor() override;

    TRichTextEdit* WPRichText1() const { return edit_; }
    QFrame* WPPanel() const { return panel_; }

    // Shows the page panel, readies the control for typing and takes the
    // panel's size and the zoom as the base of the zoom buttons (once, when
    // the editor first shows).
    void Activate();
    void ZoomIn();
    void ZoomOut();

    static constexpr int kMinZoom = 50;
    static constexpr int kMaxZoom = 100;
    static constexpr int kZoomStep = 10;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildToolbar();
    void ShowFormatAtCursor();
    void ResizePanelToZoom();

    QToolBar* toolbar_ = nullptr;
    QFontComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    TColorCombo* fontColor_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QFrame* panel_ = nullptr;
    TRichTextEdit* edit_ = nullptr;
    bool activated_ = false;
    bool showingFormat_ = false;
    int baseWidth_ = 0, baseHeight_ = 0, baseZoom_ = 100;
};

} // namespace pennaro

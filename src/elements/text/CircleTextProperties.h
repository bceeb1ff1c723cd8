#pragma once
// "CircleText Properties": every setting of a circle text element, edited on
// a live preview element of the dialog's own. The caller copies the element
// into the preview before the dialog runs and back from it after OK.

#include <QDialog>
#include <QSize>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace pennaro {

class TColorButton;
class TGPCircleText;

class TCircleTextProperties : public QDialog {
    Q_OBJECT
public:
    explicit TCircleTextProperties(QWidget* parent = nullptr);
    ~TCircleTextProperties() override;

    TGPCircleText* Preview() const { return preview_.get(); }
    // Back to 100 %, with the size the preview had there: the zoom steps
    // round the box each time and must not change the element's size.
    void ResetPreviewZoom();

    static constexpr int kHelpContext = 40017;

protected:
    // The controls show the preview's settings each time the dialog opens.
    void showEvent(QShowEvent* event) override;

private:
    void FillFromPreview();
    void ShowDegrees();
    void ShowStartingAngle();
    void ShowZoom();
    void ShowFontSize();
    void ZoomTo(float zoom);
    void ChangeFontSize(int points);
    void ChooseFont();
    void OkClicked();

    std::unique_ptr<TGPCircleText> preview_;
    QSize fullSize_; // the preview's size at 100 %, once the zoom has left it

    QLineEdit* CaptionText = nullptr;
    QScrollArea* Panel1 = nullptr;
    QSlider* DegreesBar = nullptr;
    QLabel* DegreesLabel = nullptr;
    QSlider* StartingAngleBar = nullptr;
    QLabel* StartingAngleLabel = nullptr;
    QCheckBox* cbDrawLettersAngled = nullptr;
    QCheckBox* cbMirrored = nullptr;
    TColorButton* FontColorButton = nullptr;
    QPushButton* Fontbutton = nullptr;
    QToolButton* FontSizeUp = nullptr;
    QToolButton* FontSizeDown = nullptr;
    QLabel* FontSizeLabel = nullptr; // the size the buttons reached
    QPushButton* ZoomIn = nullptr;
    QPushButton* ZoomOut = nullptr;
    QLabel* ZoomLabel = nullptr;
};

} // namespace pennaro

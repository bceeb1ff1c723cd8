#pragma once
// "Text 3D Effects": the shadow, highlight and font colour of a text label,
// edited on a live sample and written back only on OK.

#include <QDialog>
#include <memory>

class QComboBox;
class QFrame;
class QShowEvent;
class QWidget;

namespace pennaro {

class TColorCombo;
class TGBaseLabel;
class TGPLabel;

class TGFont3DEffects : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 40008;
    // Deepest shadow or highlight the depth lists offer.
    static constexpr int kMaxListedDepth = 10;

    explicit TGFont3DEffects(QWidget* parent = nullptr);
    ~TGFont3DEffects() override;

    // The label whose effects the dialog edits; OK writes them back to it.
    TGBaseLabel* TargetLabel() const { return targetLabel_; }
    void SetTargetLabel(TGBaseLabel* label) { targetLabel_ = label; }
    // The label in the preview, always "Text" and unrotated.
    TGPLabel* Sample() const { return sample_.get(); }

    QComboBox* ShadowDirection = nullptr;
    TColorCombo* ShadowColorCombo = nullptr;
    QComboBox* ShadowDepth = nullptr;
    QComboBox* HighlightDirection = nullptr;
    TColorCombo* HighLightColorCombo = nullptr;
    QComboBox* HighLightDepth = nullptr;
    TColorCombo* FontColorCombo = nullptr;
    QFrame* Panel4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Takes the target's font and effects into the sample and the controls.
    void FormActivate();
    void OkButtonClick();
    void SampleChanged();

    TGBaseLabel* targetLabel_ = nullptr;
    std::unique_ptr<TGPLabel> sample_;
    QWidget* preview_ = nullptr;
};

// Opens the dialog for the label; true when it was closed with OK (the label
// then holds the chosen effects).
bool ExecuteFont3DEffects(TGBaseLabel& label);

} // namespace pennaro

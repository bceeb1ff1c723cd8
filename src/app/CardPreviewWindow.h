#pragma once
// A first window onto the card: shows a design's elements on a white card.
// It stands in until the main window arrives.

#include "design/OffscreenPanel.h"
#include "platform/Component.h"

#include <QWidget>

namespace pennaro {

class CardPreviewWindow : public QWidget {
public:
    explicit CardPreviewWindow(QWidget* parent = nullptr);

    // Opens a design; on failure the message is shown and the card stays empty.
    void OpenDesign(const QString& fileName);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TComponent owner_{nullptr};
    OffscreenPanel panel_;
    float zoom_ = 2.0f;
};

} // namespace pennaro

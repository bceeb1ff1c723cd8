/*
 * Shows one loaded design, scaled by zoom_, as a card image centred in the window. OpenDesign
 * loads through the filer into owner_ and panel_, and paintEvent asks panel_ to render the card at
 * the zoomed size.
 */
#include "CardPreviewWindow.h"

#include "files/LabelObjectFiler.h"
#include "platform/Exception.h"
#include "platform/Numeric.h"

#include <QMessageBox>
#include <QPainter>

namespace pennaro {

CardPreviewWindow::CardPreviewWindow(QWidget* parent) : QWidget(parent), panel_(336, 192)
{
    setWindowTitle(QStringLiteral("Pennaro"));
    // The 336 by 192 card at zoom 2 gives 672 by 384, so the window starts at 712 by 424, a
    // 20-pixel margin on each side.
    resize(Round(336 * zoom_) + 40, Round(192 * zoom_) + 40);
}

void CardPreviewWindow::OpenDesign(const QString& fileName)
{
    try {
        TGLabelObjectFiler().LoadDesign(&owner_, &panel_, fileName);
        panel_.SetScale(zoom_);
        setWindowTitle(QStringLiteral("Pennaro - %1").arg(fileName));
    } catch (const Exception& e) {
        // Deletes every component owner_ holds, from the back, so a half-loaded design leaves
        // nothing on the card.
        while (!owner_.Components().empty())
            delete owner_.Components().back();
        QMessageBox::information(this, QStringLiteral("Pennaro"), e.Message());
    }
    update();
}

void CardPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QSize card(Round(336 * zoom_), Round(192 * zoom_));
    // With the 712 by 424 start size the card lands at (20, 20).
    const QPoint at((width() - card.width()) / 2, (height() - card.height()) / 2);
    p.drawImage(at, panel_.RenderCard(card));
    p.setPen(Qt::gray);
    // Widening the rectangle one pixel up and left puts the grey lines at 19 and 692 across, just
    // outside the image's pixels 20 to 691.
    p.drawRect(QRect(at, card).adjusted(-1, -1, 0, 0));
}

} // namespace pennaro

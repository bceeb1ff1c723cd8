/*
 * Implements the window-less design surface. It keeps an ordered selection without duplicates,
 * applies a zoom to every graphic child, counts reported changes and renders the card picture.
 * CheckDesignStream reads onto a scratch panel and a scratch owner that are both destroyed on
 * return, so the read only tests the stream.
 */
#include "OffscreenPanel.h"

#include "elements/GGraphc.h"
#include "files/DesignStreamReader.h"

#include <QPainter>
#include <algorithm>

namespace pennaro {

bool OffscreenPanel::IsSelected(const TGGraphicControl* element) const
{
    return std::find(selection_.begin(), selection_.end(), element) != selection_.end();
}

void OffscreenPanel::AddToSelection(TGGraphicControl* element)
{
    // Adding an element that is already selected leaves a single entry.
    if (!IsSelected(element))
        selection_.push_back(element);
}

void OffscreenPanel::RemoveFromSelection(TGGraphicControl* element)
{
    selection_.erase(std::remove(selection_.begin(), selection_.end(), element), selection_.end());
}

void OffscreenPanel::SetScale(float scale)
{
    // scaling_ stays raised during the rescale, so LabelChanged counts none of the changes the
    // elements report while their bounds move.
    scaling_ = true;
    for (TControl* c : Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            e->SetScale(scale);
    scale_ = scale;
    scaling_ = false;
}

void OffscreenPanel::LabelChanged()
{
    if (!printing_ && !scaling_)
        ++changes_;
}

void OffscreenPanel::EditElement(TGGraphicControl* element, ElementEditCommand command)
{
    // Copy leaves the element alone. Cut and Delete both deselect and destroy the element, and
    // this panel has no clipboard.
    if (command == ElementEditCommand::Copy)
        return;
    RemoveFromSelection(element);
    delete element;
}

void OffscreenPanel::ReattachAll()
{
    // Each element only takes scale_ as its zoom and is not moved. Its geometry is converted as a
    // whole at the next SetScale.
    for (TControl* c : Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            e->AssignScale(scale_);
}

QImage OffscreenPanel::RenderCard(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.Begin(&painter);
    for (TControl* c : Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c); e != nullptr && e->Visible())
            e->PaintTo(canvas, e->Left(), e->Top());
    canvas.End();
    return image;
}

void CheckDesignStream(const QByteArray& data, TComponent* owner)
{
    TComponent scratchOwner(owner);
    OffscreenPanel scratch(336, 192);
    ReadDesignStream(data, &scratchOwner, &scratch);
}

} // namespace pennaro

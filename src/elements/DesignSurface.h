#pragma once
// What a card element needs of the design panel it sits on: selection
// membership, change notification, the deferred refit of the selection frame,
// z-order and the surface its selection marks are drawn on. The design panel
// implements it; so does the window-less panel of the command-line tool.

#include "platform/Canvas.h"
#include "platform/Control.h"

#include <QStringList>
#include <cstddef>
#include <functional>

namespace pennaro {

class TGGraphicControl;

enum class ElementEditCommand { Cut, Copy, Delete };

class DesignSurface : public TControlContainer {
public:
    // The ordered selection.
    virtual bool IsSelected(const TGGraphicControl* element) const = 0;
    virtual int SelectionCount() const = 0;
    virtual void AddToSelection(TGGraphicControl* element) = 0;
    virtual void RemoveFromSelection(TGGraphicControl* element) = 0;
    virtual void ClearSelection() = 0;
    // Selection frame colours: marks of a single selected element, and of
    // each of several.
    virtual TColor SelectionColor() const = 0;
    virtual TColor SelectionSecondaryColor() const = 0;

    virtual bool Printing() const = 0;
    // True while a print preview is being made (not while printing).
    virtual bool PreviewMode() const { return false; }
    virtual bool Scaling() const = 0;
    virtual float Scale() const = 0;
    // True while the selection tool is active (not a creation tool).
    virtual bool Pointing() const = 0;

    virtual void SetScreenCursor(TCursor cursor) = 0;
    // Raises the label-changed notification (silent while printing or scaling).
    virtual void LabelChanged() = 0;
    // Refits the selection frame once the current bounds change has completed.
    virtual void PostRefitRequest() = 0;
    // The panel's own drawing surface in panel coordinates; null outside a paint.
    virtual TCanvas* SurfaceCanvas() = 0;

    // Element edit commands of the context menu (on the selection when the
    // element is selected, else on the element alone).
    virtual void EditElement(TGGraphicControl* element, ElementEditCommand command) = 0;
    // The user's personal information texts that text elements offer (name,
    // company, title, address 1 to 3, phone 1 and 2, e-mail, fax); none on a
    // plain design panel.
    virtual QStringList PersonalInfoTexts() const { return {}; }
    // Runs after a file operation added elements (does nothing by default).
    virtual void AfterFileHook() {}
    // Attaches the panel's mouse handlers and zoom to every element.
    virtual void ReattachAll() = 0;

    // Runs fn with the element at zoom 1, as design files hold it; a
    // surface that is never zoomed has nothing to do.
    virtual void AtZoomOne(TGGraphicControl* element, const std::function<void()>& fn)
    {
        (void)element;
        fn();
    }
    // Elements were read into the surface, from child index first on.
    virtual void ElementsRead(std::size_t first)
    {
        (void)first;
        ReattachAll();
    }
    // Takes an element out of the selection and destroys it.
    virtual void DestroyElement(TGGraphicControl* element);
};

} // namespace pennaro

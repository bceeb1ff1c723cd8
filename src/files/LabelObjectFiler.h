#pragma once
// Writes and reads the design's elements as design streams: whole designs,
// the selection, single elements (the element clipboard) and clones.

#include "platform/Control.h"

#include <QString>
#include <span>

namespace pennaro {

class TGLabelObjectFiler {
public:
    bool PasteMode = false;
    TComponent* ReadOwner = nullptr;

    // Every element of the panel in z-order. The file is replaced only once
    // the new one was written completely.
    void SaveDesign(const TControlContainer& panel, const QString& fileName);
    // Nothing when the file does not exist.
    void LoadDesign(TComponent* owner, TControlContainer* panel, const QString& fileName);
    // The selected elements in selection order; nothing when empty.
    void SaveSelection(std::span<TControl* const> selection, const QString& fileName);
    void SaveElement(TControl* element, const QString& fileName);
    // Like LoadDesign, each element moved 15 pixels down and right.
    void PasteFromFile(TComponent* owner, TControlContainer* panel, const QString& fileName);
    // A copy of the element read back from memory, without offset.
    void CloneElement(TControl* element, TComponent* owner, TControlContainer* parent);

private:
    void Load(TComponent* owner, TControlContainer* panel, const QString& fileName);
};

// Writes bytes to a file atomically; throws "Cannot create file %s" with the
// system's reason on any failure and leaves an existing file untouched then.
void WriteFileOrThrow(const QString& fileName, const QByteArray& bytes);
// A whole design file (a regular file within the size limit); throws
// "Cannot open file %s" with the reason otherwise.
QByteArray ReadDesignFile(const QString& fileName);

} // namespace pennaro

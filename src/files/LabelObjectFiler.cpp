/*
 * Ties the filer's operations to files: saves encode with WriteDesignStream and replace the file
 * through WriteFileOrThrow. Loads read at most kMaxDesignFileBytes and decode with
 * ReadDesignStream. LoadDesign and PasteFromFile set PasteMode before calling Load, which passes
 * it on as the paste option.
 */
#include "LabelObjectFiler.h"

#include "DesignStreamReader.h"
#include "DesignStreamWriter.h"
#include "FilerError.h"

#include "platform/FileAccess.h"

namespace pennaro {

void WriteFileOrThrow(const QString& fileName, const QByteArray& bytes)
{
    const WriteResult written = WriteFileAtomically(fileName, bytes);
    if (!written.ok)
        throw filer_errors::CreateError(fileName, written.reason);
}

QByteArray ReadDesignFile(const QString& fileName)
{
    ReadResult read = ReadRegularFile(fileName, kMaxDesignFileBytes);
    if (!read.ok)
        throw filer_errors::OpenError(fileName, read.reason);
    return std::move(read.bytes);
}

void TGLabelObjectFiler::SaveDesign(const TControlContainer& panel, const QString& fileName)
{
    WriteFileOrThrow(fileName, WriteDesignStream(panel.Controls()));
}

void TGLabelObjectFiler::Load(TComponent* owner, TControlContainer* panel, const QString& fileName)
{
    ReadOwner = owner;
    ReadResult read = ReadRegularFile(fileName, kMaxDesignFileBytes);
    // A missing file is no error: nothing is read and nothing thrown. Any other read failure
    // throws with the system's reason.
    if (read.missing)
        return;
    if (!read.ok)
        throw filer_errors::OpenError(fileName, read.reason);
    const QByteArray data = std::move(read.bytes);
    // The list of elements read is not kept here.
    ReadDesignStream(data, owner, panel, DesignReadOptions{.pasteMode = PasteMode});
}

void TGLabelObjectFiler::LoadDesign(TComponent* owner, TControlContainer* panel, const QString& fileName)
{
    PasteMode = false;
    Load(owner, panel, fileName);
}

void TGLabelObjectFiler::SaveSelection(std::span<TControl* const> selection, const QString& fileName)
{
    // An empty selection writes nothing, so an existing file stays as it was.
    if (selection.empty())
        return;
    WriteFileOrThrow(fileName, WriteDesignStream(selection));
}

void TGLabelObjectFiler::SaveElement(TControl* element, const QString& fileName)
{
    TControl* const one[] = {element};
    WriteFileOrThrow(fileName, WriteDesignStream(one));
}

void TGLabelObjectFiler::PasteFromFile(TComponent* owner, TControlContainer* panel, const QString& fileName)
{
    PasteMode = true;
    Load(owner, panel, fileName);
}

void TGLabelObjectFiler::CloneElement(TControl* element, TComponent* owner, TControlContainer* parent)
{
    TControl* const one[] = {element};
    ReadOwner = owner;
    // The copy passes through an in-memory stream with default options. That means no paste
    // offset, and the clone gets the next free ComponentN rather than the original's name.
    ReadDesignStream(WriteDesignStream(one), owner, parent);
}

} // namespace pennaro

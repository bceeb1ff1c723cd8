#include "LabelObjectFiler.h"

#include "DesignStreamReader.h"
#include "DesignStreamWriter.h"
#include "FilerError.h"

#include <QFile>
#include <QSaveFile>

namespace pennaro {

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw filer_errors::CreateError(fileName);
}

void TGLabelObjectFiler::SaveDesign(const TControlContainer& panel, const QString& fileName)
{
    WriteFileAtomically(fileName, WriteDesignStream(panel.Controls()));
}

void TGLabelObjectFiler::Load(TComponent* owner, TControlContainer* panel, const QString& fileName)
{
    ReadOwner = owner;
    if (!QFile::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw filer_errors::OpenError(fileName);
    const QByteArray data = file.readAll();
    ReadDesignStream(data, owner, panel, DesignReadOptions{.pasteMode = PasteMode});
}

void TGLabelObjectFiler::LoadDesign(TComponent* owner, TControlContainer* panel, const QString& fileName)
{
    PasteMode = false;
    Load(owner, panel, fileName);
}

void TGLabelObjectFiler::SaveSelection(std::span<TControl* const> selection, const QString& fileName)
{
    if (selection.empty())
        return;
    WriteFileAtomically(fileName, WriteDesignStream(selection));
}

void TGLabelObjectFiler::SaveElement(TControl* element, const QString& fileName)
{
    TControl* const one[] = {element};
    WriteFileAtomically(fileName, WriteDesignStream(one));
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
    ReadDesignStream(WriteDesignStream(one), owner, parent);
}

} // namespace pennaro

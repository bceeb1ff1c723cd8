/*
 * Keeps a rich text document as its stored bytes and reads them into a QTextDocument lazily, once
 * per change of the bytes, keeping that document and the read result until the bytes change again.
 */
#include "RichTextStorage.h"

#include "RtfWriter.h"

#include <QTextDocument>

namespace pennaro {

TRichTextStorage::TRichTextStorage() = default;
TRichTextStorage::~TRichTextStorage() = default;

// A copy takes only the bytes; it reads its own document on first use.
TRichTextStorage::TRichTextStorage(const TRichTextStorage& other) : bytes_(other.bytes_) {}

TRichTextStorage& TRichTextStorage::operator=(const TRichTextStorage& other)
{
    if (this != &other)
        SetBytes(other.bytes_);
    return *this;
}

void TRichTextStorage::SetBytes(const QByteArray& bytes)
{
    // Equal bytes keep the document already read, so assigning the same text costs no new read.
    if (bytes == bytes_)
        return;
    bytes_ = bytes;
    doc_.reset();
}

void TRichTextStorage::Parse() const
{
    if (doc_)
        return;
    doc_ = std::make_unique<QTextDocument>();
    // Undo is off so the read builds no undo history.
    doc_->setUndoRedoEnabled(false);
    // Empty bytes give an empty document and a successful result without running the reader.
    if (bytes_.isEmpty())
        result_ = RtfReadResult{true, QString()};
    else
        result_ = ReadRtf(bytes_, *doc_);
}

QTextDocument& TRichTextStorage::Document() const
{
    Parse();
    return *doc_;
}

const RtfReadResult& TRichTextStorage::ReadResult() const
{
    Parse();
    return result_;
}

void TRichTextStorage::SetDocument(const QTextDocument& doc)
{
    SetBytes(WriteRtf(doc));
}

} // namespace pennaro

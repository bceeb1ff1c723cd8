#pragma once
// One rich text document as the bytes it is stored as. The bytes stay exactly
// as they were given, so a design that is opened and saved again keeps them;
// the document they hold is read once after each change and kept for
// painting.

#include "RtfReader.h"

#include <QByteArray>
#include <memory>

class QTextDocument;

namespace pennaro {

class TRichTextStorage {
public:
    TRichTextStorage();
    ~TRichTextStorage();
    TRichTextStorage(const TRichTextStorage& other);
    TRichTextStorage& operator=(const TRichTextStorage& other);

    const QByteArray& Bytes() const { return bytes_; }
    void SetBytes(const QByteArray& bytes);
    bool IsEmpty() const { return bytes_.isEmpty(); }
    bool operator==(const TRichTextStorage& o) const { return bytes_ == o.bytes_; }

    // The document the bytes hold, read on first use after a change; an
    // empty document when they hold none (ReadResult says why).
    QTextDocument& Document() const;
    const RtfReadResult& ReadResult() const;

    // Replaces the bytes with our writer's RTF of the document.
    void SetDocument(const QTextDocument& doc);

private:
    void Parse() const;

    QByteArray bytes_;
    mutable std::unique_ptr<QTextDocument> doc_;
    mutable RtfReadResult result_;
};

} // namespace pennaro

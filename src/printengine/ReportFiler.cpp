/*
 * Records report pages into a caller-owned stream and reads them back. TReportFiler writes a
 * header in BeginDocument and draws each page into a QPicture. FinishPage appends the picture as a
 * length-prefixed byte array, and BeginNextPage and EndDocument both go through it.
 * TRecordedPages::Read checks the header and notes each page's offset and size without loading it,
 * and LoadPage later seeks and reads one page. Both sides use SetUpStream, so they agree on the
 * encoding.
 */
#include "ReportFiler.h"

#include "ReportPrinter.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

namespace pennaro {

namespace {

constexpr quint32 kMagic = 0x504E5250; // "PNRP"
constexpr quint16 kVersion = 1;
constexpr double kMaxDpi = 10000.0;
constexpr double kMaxPaperInches = 1000.0;

// Writer and reader must share these settings; changing any of them makes existing recordings
// unreadable.
void SetUpStream(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_6_4);
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

} // namespace

TReportFiler::TReportFiler()
{
    SetDeviceMetrics(600.0, 600.0, QMarginsF());
}

TReportFiler::~TReportFiler()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

void TReportFiler::SetPage(QSizeF paperInches, double dpiX, double dpiY, const QMarginsF& unprintable)
{
    paper_ = paperInches;
    SetDeviceMetrics(dpiX, dpiY, unprintable);
}

void TReportFiler::MatchPrinter(const TReportPrinter& printer)
{
    SetPage(printer.PaperSizeInches(), printer.XDPI(), printer.YDPI(), printer.UnprintableMargins());
}

bool TReportFiler::BeginDocument()
{
    if (stream_ == nullptr || !stream_->isWritable())
        return false;
    QDataStream out(stream_);
    SetUpStream(out);
    // The field order here must match the read order in TRecordedPages::Read.
    out << kMagic << kVersion << XDPI() << YDPI() << paper_.width() << paper_.height();
    if (out.status() != QDataStream::Ok)
        return false;
    // The first page is opened immediately so the report can start drawing as soon as the document
    // begins.
    pagesWritten_ = 0;
    StartPage();
    return true;
}

void TReportFiler::StartPage()
{
    picture_ = std::make_unique<QPicture>();
    painter_ = std::make_unique<QPainter>(picture_.get());
    PreparePainter(*painter_, true);
    SetPainter(painter_.get());
}

void TReportFiler::FinishPage()
{
    // Detaches the painter from the base report before it is ended and destroyed.
    SetPainter(nullptr);
    // Makes a second FinishPage, such as EndDocument after an earlier finish, do nothing.
    if (!painter_)
        return;
    painter_->end();
    painter_.reset();
    QDataStream out(stream_);
    SetUpStream(out);
    // QDataStream writes a byte array as a 32-bit length followed by the bytes; Read parses that
    // prefix by hand to index pages without loading them.
    out << QByteArray::fromRawData(picture_->data(), picture_->size());
    picture_.reset();
    ++pagesWritten_;
}

void TReportFiler::BeginNextPage()
{
    FinishPage();
    StartPage();
}

bool TReportFiler::EndDocument()
{
    FinishPage();
    return true;
}

// ---------------------------------------------------------------------------

bool TRecordedPages::Read(QIODevice* stream)
{
    stream_ = nullptr;
    pages_.clear();
    // LoadPage seeks back to each page, so sequential devices cannot be used.
    if (stream == nullptr || !stream->isReadable() || stream->isSequential())
        return false;
    stream->seek(0);
    QDataStream in(stream);
    SetUpStream(in);
    quint32 magic = 0;
    quint16 version = 0;
    double dpiX = 0, dpiY = 0, w = 0, h = 0;
    in >> magic >> version >> dpiX >> dpiY >> w >> h;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return false;
    // Written by this engine the values are sane; anything else is damage.
    if (!(dpiX > 0 && dpiX <= kMaxDpi && dpiY > 0 && dpiY <= kMaxDpi && w > 0 && w <= kMaxPaperInches && h > 0
          && h <= kMaxPaperInches))
        return false;
    const qint64 end = stream->size();
    while (!in.atEnd()) {
        quint32 size = 0;
        in >> size;
        const qint64 offset = stream->pos();
        // QDataStream writes 0xFFFFFFFF as the length of a null byte array; that, a failed read or
        // a page running past the stream's end stops indexing, and pages before it are kept.
        if (in.status() != QDataStream::Ok || size == 0xFFFFFFFFu || offset + static_cast<qint64>(size) > end)
            break;
        pages_.append({offset, static_cast<qint64>(size)});
        if (!stream->seek(offset + size))
            break;
    }
    // The stream is kept only once the header has passed, so a rejected stream leaves LoadPage
    // returning false.
    stream_ = stream;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    paper_ = QSizeF(w, h);
    return true;
}

bool TRecordedPages::LoadPage(int page, QPicture& picture) const
{
    if (stream_ == nullptr || page < 1 || page > PageCount())
        return false;
    // Page numbers start at 1.
    const Span& span = pages_.at(page - 1);
    if (!stream_->seek(span.Offset))
        return false;
    const QByteArray bytes = stream_->read(span.Size);
    // A short read, such as a file truncated after Read, fails the page instead of loading partial
    // data.
    if (bytes.size() != span.Size)
        return false;
    picture.setData(bytes.constData(), static_cast<uint>(bytes.size()));
    return !picture.isNull();
}

} // namespace pennaro

#pragma once
// The report that records its pages instead of printing them: every page
// becomes a QPicture of exactly the drawing a printer of the same resolution
// and margins would get, written into a stream the caller owns. TFilePreview
// and TRecordedPages play it back.
//
// Stream layout (QDataStream, Qt 6.4 encoding): magic "PNRP", version,
// pixels per inch x and y, paper width and height in inches, then one
// QByteArray of QPicture data per page. Coordinates in the pictures are
// device pixels from the paper's top-left corner.

#include "BaseReport.h"

#include <QPicture>
#include <QSizeF>
#include <QVector>
#include <memory>

class QIODevice;

namespace pennaro {

class TReportPrinter;

class TReportFiler : public TBaseReport {
public:
    TReportFiler();
    ~TReportFiler() override;

    // The stream the pages go to (not owned; open for writing when the job
    // starts).
    QIODevice* Stream() const { return stream_; }
    void SetStream(QIODevice* stream) { stream_ = stream; }

    // The paper and device the pages are recorded for (Letter at 600 pixels
    // per inch and no unprintable margins unless set).
    QSizeF PaperSizeInches() const { return paper_; }
    void SetPage(QSizeF paperInches, double dpiX, double dpiY, const QMarginsF& unprintable = {});
    // The paper, resolution and margins of the printer's current settings.
    void MatchPrinter(const TReportPrinter& printer);

    // Pages recorded by the last job.
    int PagesWritten() const { return pagesWritten_; }

protected:
    bool BeginDocument() override;
    void BeginNextPage() override;
    bool EndDocument() override;

private:
    void StartPage();
    void FinishPage();

    QIODevice* stream_ = nullptr;
    QSizeF paper_{8.5, 11.0};
    std::unique_ptr<QPicture> picture_;
    std::unique_ptr<QPainter> painter_;
    int pagesWritten_ = 0;
};

// Reads a recorded stream: the header at once, a page at a time on demand.
class TRecordedPages {
public:
    // False when the stream does not start with a valid header; pages cut
    // short at the end of a damaged stream are left out.
    bool Read(QIODevice* stream);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    QSizeF PaperSizeInches() const { return paper_; }
    double XDPI() const { return dpiX_; }
    double YDPI() const { return dpiY_; }

    // Page 1 to PageCount; false for any other number or a picture that
    // does not load.
    bool LoadPage(int page, QPicture& picture) const;

private:
    struct Span {
        qint64 Offset;
        qint64 Size;
    };
    QIODevice* stream_ = nullptr;
    QVector<Span> pages_;
    QSizeF paper_;
    double dpiX_ = 0.0, dpiY_ = 0.0;
};

} // namespace pennaro

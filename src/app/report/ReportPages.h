#pragma once

// A report laid out on A4 portrait pages, once, and painted page by page on any device: the
// printer, a PDF file, or a picture for the preview. Qt Gui only, no widgets.
#include "reports/Report.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace tarvo {

class TReportPages {
public:
    explicit TReportPages(TReport report);
    ~TReportPages();
    TReportPages(const TReportPages&) = delete;
    TReportPages& operator=(const TReportPages&) = delete;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The first and the last row on a page (0-based), -1 and -2 on a page without rows.
    std::pair<int, int> PageRows(int page) const;

    // Page `page` (0-based) with the painter's origin at the paper's corner and
    // `unitsPerMm` of its units to the millimetre.
    void Paint(QPainter& painter, int page, double unitsPerMm) const;
    // Every page, one after the other; false when the device would not paint.
    bool Print(QPagedPaintDevice& device) const;
    // A page as a picture at the given resolution, white paper.
    QImage PageImage(int page, double pixelsPerMm) const;

private:
    struct Page {
        bool Heading = false;
        int FirstRow = 0;
        int RowCount = 0;
        bool Totals = false;
        double TotalsTopMm = 0;
    };
    void LayOut();
    void PaintRows(QPainter& painter, const Page& page, double topMm) const;

    TReport report_;
    std::unique_ptr<QTextDocument> before_;
    std::unique_ptr<QTextDocument> after_;
    std::vector<Page> pages_;
};

// The report as a PDF ("Tarvo Rapport", A4 portrait) in place of `target` at once, or not at
// all: a failure leaves a file that was there as it was. Empty on success, else a message
// naming the file.
std::string WriteReportPdf(const TReportPages& pages, const std::filesystem::path& target);

} // namespace tarvo

#pragma once

// "Tarvo - Loggutskrift": the printed log's preview with its page, zoom, print and export
// commands. The pages are laid out once each time the window is shown.
#include "platform/Dialogs.h"
#include "report/ReportPages.h"
#include "reports/ReportCommand.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tarvo {

class TfrmRaveReport : public QDialog, public ReportPreviewView {
    Q_OBJECT
public:
    TfrmRaveReport(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmRaveReport() override;

    // ReportPreviewView: modal until "&Stäng".
    void showPreview(const TReport& report) override;

    // The desktop's handler for a written file ("open"); tests put their own.
    std::function<void(const std::filesystem::path&)> openFile;

    QPushButton* button(const char* name) const;
    QGroupBox* group(int index) const { return groups_.at(static_cast<std::size_t>(index)); }
    QScrollArea* scrollBox() const { return scroll_; }
    int currentPage() const { return page_; } // 0-based
    int pageCount() const;
    int zoom() const { return zoom_; }
    const TReportPages* pages() const { return pages_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddButton(QWidget* parent, const char* name, const char* caption);
    void Render();
    void ShowPage(int page);
    void SetZoom(int zoom);
    void Release();
    double ScreenPixelsPerMm() const;
    void Button6Click();
    void btnPDFClick();

    Dialogs& dialogs_;
    std::optional<TReport> report_;
    std::unique_ptr<TReportPages> pages_;
    int page_ = 0;
    int zoom_ = 100;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* Button1_ = nullptr;
    std::vector<QGroupBox*> groups_;
    std::map<std::string, QPushButton*> buttons_;
};

} // namespace tarvo

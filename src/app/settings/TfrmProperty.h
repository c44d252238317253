#pragma once

#include "settings/PropertyView.h"
#include "settings/SettingsWindow.h"

#include <QWidget>

#include <functional>

#include <map>
#include <string>

class QTabWidget;

namespace tarvo {

// "Programinställningar": the settings window, built from the table of its controls. It
// shows what its logic sets and passes every event on to it.
class TfrmProperty : public QWidget, public PropertyView {
    Q_OBJECT
public:
    explicit TfrmProperty(QWidget* parent = nullptr);

    // The logic is made after the window, which it needs as its view.
    void setLogic(TSettingsWindow& logic);
    // "Clicka här för att spara Cabrillo fil" belongs to the Cabrillo export.
    std::function<void()> onButton3;
    // The keyer's controls, its test buttons and the auto-CQ pause act at once, also when
    // a profile sets them.
    std::function<void(std::string_view control)> onKeyerControl;
    QWidget* control(std::string_view name) const;
    QTabWidget* pages() const { return pages_; }

    std::string text(std::string_view control) const override;
    void setText(std::string_view control, std::string_view text) override;
    bool checked(std::string_view control) const override;
    void setChecked(std::string_view control, bool on) override;
    int value(std::string_view control) const override;
    void setValue(std::string_view control, int value) override;
    double decimal(std::string_view control) const override;
    void setDecimal(std::string_view control, double value) override;
    void setItems(std::string_view control, const std::vector<std::string>& items) override;
    void setEnabled(std::string_view control, bool on) override;
    void setVisible(std::string_view control, bool on) override;
    bool isVisible(std::string_view control) const override;
    void setColor(std::string_view control, PropColor color) override;
    void setFocus(std::string_view control) override;
    void selectText(std::string_view control, int start, int length) override;
    void setCaption(std::string_view control, std::string_view caption) override;
    void setEditMask(std::string_view control, std::string_view mask) override;
    void setPage(std::string_view page) override;
    void setPageVisible(std::string_view page, bool on) override;
    void setTabStop(std::string_view control, bool on) override;
    void closeWindow() override;

    using QWidget::isVisible;
    using QWidget::setEnabled;

signals:
    // The window was closed and its settings taken.
    void closed();

public:
    using QWidget::setFocus;
    using QWidget::setVisible;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build();
    void Connect();
    void ConnectKeyerControls();
    void PageChanged(QTabWidget* tabs, int index);

    TSettingsWindow* logic_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<std::string, QWidget*, std::less<>> pageWidgets_;
    std::map<QTabWidget*, int> shownPage_;
    bool updating_ = false; // the logic is setting a control: no events back to it
    std::string entered_;   // the control that last took the focus
    bool leaving_ = false;  // a leave is being checked: focus moves it makes are no leaves
};

} // namespace tarvo

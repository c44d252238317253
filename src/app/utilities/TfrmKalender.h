#pragma once

#include "utilities/Calendars.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace tarvo {

// A contest calendar: the dates of one contest for the year in `YSpin`, a tool window
// shown without being modal.
class TCalendarWindow : public QWidget {
    Q_OBJECT
public:
    QTableWidget* grid() const { return Ng_; }
    QSpinBox* yearSpin() const { return YSpin_; }
    QLabel* heading() const { return heading_; }

protected:
    TCalendarWindow(ContestCalendar calendar, const QString& heading, int year, QWidget* parent);
    // Where a calendar puts its own texts, between the grid and the close button.
    QVBoxLayout* extras() const { return extras_; }
    // A label whose link the desktop's browser opens.
    QLabel* Link(const QString& text, const char* address);

private:
    void YSpinChange();
    void Fill(int year);

    ContestCalendar calendar_;
    QLabel* heading_ = nullptr;
    QTableWidget* Ng_ = nullptr;
    QSpinBox* YSpin_ = nullptr;
    QVBoxLayout* extras_ = nullptr;
};

class TfrmMTKalender final : public TCalendarWindow {
    Q_OBJECT
public:
    TfrmMTKalender(int year, QWidget* parent);
};

class TfrmNACTisdagar final : public TCalendarWindow {
    Q_OBJECT
public:
    TfrmNACTisdagar(int year, QWidget* parent);
};

class TfrmNACTorsdagar final : public TCalendarWindow {
    Q_OBJECT
public:
    TfrmNACTorsdagar(int year, QWidget* parent);
};

} // namespace tarvo

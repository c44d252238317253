/*
 * Contest calendar windows. TCalendarWindow lays out a heading, a twelve-row table, a slot for
 * extra widgets and a year spin box, then fills the table from CalendarRows for its calendar and
 * year. The three subclasses choose the calendar and heading and add their own notes and links to
 * the extras slot. Changing the year rewrites the same cells in place.
 */
#include "utilities/TfrmKalender.h"

#include "utilities/Addresses.h"
#include "utilities/MonacoFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TCalendarWindow::TCalendarWindow(ContestCalendar calendar, const QString& heading, int year,
                                 QWidget* parent)
    : QWidget(parent, Qt::Tool), calendar_(calendar) {
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(heading, this);
    heading_->setObjectName("lblHeading");
    layout->addWidget(heading_);

    // There is one row per month. Calendars with times get CW and SSB columns after month and
    // date, making 4 columns; the others get 2.
    Ng_ = new QTableWidget(12, CalendarHasTimes(calendar) ? 4 : 2, this);
    Ng_->setObjectName("Ng");
    Ng_->setAccessibleName(QStringLiteral("Kalender"));
    Ng_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Ng_->verticalHeader()->hide();
    const QStringList columns{QStringLiteral("Månad"), QStringLiteral("Datum"), "CW", "SSB"};
    // The header list is cut to the table's width, so with 2 columns only "Månad" and "Datum" are
    // used.
    Ng_->setHorizontalHeaderLabels(columns.mid(0, Ng_->columnCount()));
    Ng_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(Ng_, 1);

    // Subclasses add to this layout through extras(); it stands between the table and the year
    // row.
    extras_ = new QVBoxLayout;
    layout->addLayout(extras_);

    auto* bottom = new QHBoxLayout;
    YSpin_ = new QSpinBox(this);
    YSpin_->setObjectName("YSpin");
    YSpin_->setAccessibleName(QStringLiteral("År"));
    YSpin_->setRange(CalendarFirstYear, CalendarLastYear);
    YSpin_->setSingleStep(1);
    YSpin_->setFont(MonacoFont(true));
    // The value is set before valueChanged is connected, so no refill runs here; the Fill call
    // below draws the first year.
    YSpin_->setValue(year);
    bottom->addWidget(YSpin_);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Stäng"), this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(YSpin_, &QSpinBox::valueChanged, this, [this] { YSpinChange(); });
    Fill(year);
    resize(420, 420);
}

QLabel* TCalendarWindow::Link(const QString& text, const char* address) {
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromLatin1(address), text), this);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

void TCalendarWindow::YSpinChange() {
    // While the operator types in the spin box, the table is refilled only once
    // CalendarYearComplete accepts the text.
    if (!CalendarYearComplete(YSpin_->cleanText().toStdString()))
        return;
    Fill(YSpin_->value());
}

void TCalendarWindow::Fill(int year) {
    const auto rows = CalendarRows(calendar_, year);
    // Rows past those that CalendarRows returns keep their earlier text.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CalendarRow& row = rows[static_cast<std::size_t>(r)];
        QStringList cells{Q(row.Month), Q(CalendarDateText(row.Date))};
        if (CalendarHasTimes(calendar_))
            cells << Q(row.Cw) << Q(row.Ssb);
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = Ng_->item(r, c);
            // Cells are created on the first fill and reused after that, so a year change only
            // rewrites their text.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                Ng_->setItem(r, c, item);
            }
            item->setText(cells.at(c));
        }
    }
}

TfrmMTKalender::TfrmMTKalender(int year, QWidget* parent)
    : TCalendarWindow(ContestCalendar::MT, QStringLiteral("MT Söndagar - UTC tider"), year,
                      parent) {
    setObjectName("frmMTKalender");
    setWindowTitle(QStringLiteral("MånadsTest Kalender"));
    // The heading uses the non-bold Monaco face.
    heading()->setFont(MonacoFont(false));
}

TfrmNACTisdagar::TfrmNACTisdagar(int year, QWidget* parent)
    : TCalendarWindow(ContestCalendar::Nac144,
                      QStringLiteral("NAC 144 MHz Tisdagar - svenska tider"), year, parent) {
    setObjectName("frmNACTisdagar");
    setWindowTitle(QStringLiteral("NAC 144 MHz Kalender"));
    // The link shows its own address as its text.
    extras()->addWidget(Link(QString::fromLatin1(Nac144Address), Nac144Address));
}

TfrmNACTorsdagar::TfrmNACTorsdagar(int year, QWidget* parent)
    : TCalendarWindow(ContestCalendar::Nac28, QStringLiteral("NAC 28 MHz Torsdagar"), year,
                      parent) {
    setObjectName("frmNACTorsdagar");
    setWindowTitle(QStringLiteral("NAC 28 MHz Kalender"));
    extras()->addWidget(new QLabel(QStringLiteral("OBS! Svenska tider anges "), this));
    auto* sections = new QFrame(this);
    sections->setObjectName("pnlSections");
    sections->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(sections);
    for (const char* line : {"CW  (A) 19.00 - 20.00 ", "SSB (B) 20.00 - 21.00 ",
                             "FM  (C) 21.00 - 22.00 ", "Digi(D) 22.00 - 23.00 "}) {
        auto* label = new QLabel(QString::fromLatin1(line), sections);
        // The fixed-pitch font keeps the times of the section lines in one column.
        label->setFont(MonacoFont(false));
        lines->addWidget(label);
    }
    extras()->addWidget(sections);
    auto* rules = new QHBoxLayout;
    rules->addWidget(new QLabel(QStringLiteral("Regler, resultat mm."), this));
    rules->addWidget(new QLabel(QStringLiteral("se"), this));
    rules->addWidget(Link(QString::fromLatin1(Nac28Address), Nac28Address));
    rules->addStretch(1);
    extras()->addLayout(rules);
}

} // namespace tarvo

/*
 * Builds the entry line's row of fields from the Placements table, one widget per row, and keeps
 * them in a map keyed by Field for the accessors. The edit fields are QLineEdits whose maximum
 * length follows the log field they are stored into, while edNamn and Slabel are labels. Later
 * calls move, resize and recolour these widgets and set their tab chain. A Field that is not in
 * the table makes control throw from map::at.
 */
#include "session/EntryLine.h"

#include "logstore/TDM1.h"

#include <QLabel>

namespace tarvo {

namespace {

// Every widget sits 5 px down and is 24 px high, so the minimum height is 5*2+24 = 34.
constexpr int Top = 5;
constexpr int Height = 24;

struct Placement {
    Field field;
    const char* name;
    int left;
    int width;
    const char* accessibleName; // what a screen reader announces; none for a captioned label
    const char* stored;         // the log field that keeps what is typed
};

// Design positions of the MT line; the contest layouts move fields from here.
constexpr Placement Placements[] = {
    {Field::lblUTC, "lblUTC", 4, 98, "UTC", "UTC"},
    {Field::edCall, "edCall", 104, 130, "Anrop", "Call"},
    {Field::edRstRe, "edRstRe", 238, 45, "RST mottagen", "RstRe"},
    {Field::edNumRe, "edNumRe", 287, 48, "Nummer mottaget", "NumRe"},
    {Field::edMsgRe, "edMsgRe", 339, 86, "Meddelande mottaget", "MsgRe"},
    {Field::edNamn, "edNamn", 430, 130, "Namn", nullptr},
    {Field::Slabel, "Slabel", 380, 18, nullptr, nullptr},
    {Field::edRSTSe, "edRSTSe", 565, 40, "RST sänd", "RstSe"},
    {Field::edNumSe, "edNumSe", 608, 48, "Nummer sänt", "NumSe"},
    {Field::edMsgSe, "edMsgSe", 660, 80, "Meddelande sänt", "MsgSe"},
};

// What the log keeps of a field, so that nothing typed is cut when it is stored.
int StoredSize(const char* stored) {
    // Matches by log field name; a name with no match gives 0.
    for (const TFieldDef& f : LogFieldDefs())
        if (f.Name == stored)
            return f.Size;
    return 0;
}

QColor BackgroundOf(FieldColor c) {
    switch (c) {
    case FieldColor::Silver:
        return {192, 192, 192};
    case FieldColor::Grey:
        return {128, 128, 128};
    case FieldColor::Lime:
        return {0, 255, 0};
    case FieldColor::Yellow:
        return {255, 255, 0};
    case FieldColor::Red:
    // Manual shares red here, though setColor returns before it asks for a background.
    case FieldColor::Manual:
        return {255, 0, 0};
    case FieldColor::White:
    // White, and Window (which setColor replaces with the line's own base colour), end at white.
    case FieldColor::Window:
        break;
    }
    return {255, 255, 255};
}

QColor TextColorOf(TextColor c) {
    switch (c) {
    case TextColor::Red:
        return {255, 0, 0};
    case TextColor::White:
        return {255, 255, 255};
    case TextColor::Yellow:
        return {255, 255, 0};
    case TextColor::Blue:
        // Blue, and any value not named above, fall through to blue.
        break;
    }
    return {0, 0, 255};
}

bool IsEdit(Field f) {
    // edNamn and Slabel are the only labels; lblUTC is an edit field.
    return f != Field::edNamn && f != Field::Slabel;
}

} // namespace

TEntryLine::TEntryLine(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlEntry");
    setMinimumSize(750, Top * 2 + Height);
    for (const Placement& p : Placements) {
        QWidget* w = nullptr;
        if (IsEdit(p.field)) {
            auto* edit = new QLineEdit(this);
            // Every edit row names a stored field, so typing stops at the log's size; for example,
            // a field kept in 10 characters takes no 11th.
            edit->setMaxLength(StoredSize(p.stored));
            w = edit;
        } else {
            auto* label = new QLabel(this);
            label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
            w = label;
        }
        w->setObjectName(p.name);
        if (p.accessibleName != nullptr)
            w->setAccessibleName(QString::fromUtf8(p.accessibleName));
        w->setGeometry(p.left, Top, p.width, Height);
        controls_[p.field] = w;
    }
    // Slabel is built as a QLabel above, so this cast holds.
    static_cast<QLabel*>(control(Field::Slabel))->setText("S:");
    // The log time is typed only while the clock is stopped.
    edit(Field::lblUTC)->setAlignment(Qt::AlignCenter);
    edit(Field::lblUTC)->setReadOnly(true);
}

QLineEdit* TEntryLine::edit(Field f) const {
    // Null for edNamn and Slabel, since they are not QLineEdits.
    return qobject_cast<QLineEdit*>(controls_.at(f));
}

void TEntryLine::setLeft(Field f, int x) {
    QWidget* w = control(f);
    w->move(x, w->y());
}

void TEntryLine::setWidth(Field f, int width) {
    QWidget* w = control(f);
    w->resize(width, w->height());
}

void TEntryLine::setColor(Field f, FieldColor c) {
    QWidget* w = control(f);
    // The manual log time is red with white text; a label shows it by its style.
    w->setStyleSheet(c == FieldColor::Manual ? QStringLiteral("background: #FF0000; color: white;")
                                             : QString());
    // Any colour other than Manual clears the style sheet first, so leaving Manual drops the red.
    // Manual itself shows only through the style sheet and leaves the palette untouched.
    if (c == FieldColor::Manual)
        return;
    QPalette pal = w->palette();
    // Window takes the entry line's own base colour from its palette.
    pal.setColor(QPalette::Base,
                 c == FieldColor::Window ? palette().color(QPalette::Base) : BackgroundOf(c));
    w->setPalette(pal);
}

void TEntryLine::setTextColor(Field f, TextColor c) {
    QWidget* w = control(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, TextColorOf(c));
    w->setPalette(pal);
}

void TEntryLine::setTabOrder(const std::vector<Field>& order) {
    // Links each field to the next; for {edCall, edRstRe, edNumRe}, Tab goes from edCall to
    // edRstRe and then to edNumRe. A list of fewer than two fields sets nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(control(order[i - 1]), control(order[i]));
}

} // namespace tarvo

/*
 * Builds the score panel as a header row of column captions over rows of fixed-width,
 * right-aligned cells. Each value label is recorded under its ScoreLabel, so the scoring side can
 * write and read it by key. Row gives each value label an accessible caption made of its row and
 * column. The M row is kept as one widget in mults_, so it can be hidden as a whole.
 */
#include "scoring/MtScorePanel.h"

#include "scoring/PanelCells.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int CellWidth = 48;
constexpr const char* Columns[] = {"80m", "40m", "Tot."};

QLabel* Cell(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(CellWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TMtScorePanel::TMtScorePanel(QWidget* parent) : QFrame(parent) {
    setObjectName("pnlMT");
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    auto* head = new QWidget(this);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    // An empty first cell stands over the row captions, so the column captions line up with the
    // value cells below.
    headRow->addWidget(Cell({}, head));
    for (const char* caption : Columns)
        headRow->addWidget(Cell(QString::fromUtf8(caption), head));
    // The stretch packs the fixed-width cells to the left instead of spreading them across the
    // panel.
    headRow->addStretch(1);
    layout->addWidget(head);
    layout->addWidget(
        Row("Q", {{ScoreLabel::q80, "q80"}, {ScoreLabel::q40, "q40"}, {ScoreLabel::qTot, "qTot"}}));
    mults_ =
        Row("M", {{ScoreLabel::m80, "m80"}, {ScoreLabel::m40, "m40"}, {ScoreLabel::mTot, "mTot"}});
    mults_->setObjectName("pnlMTMults");
    layout->addWidget(mults_);
    layout->addWidget(Row("P", {{ScoreLabel::lbl80p, "lbl80p"},
                                {ScoreLabel::lbl40p, "lbl40p"},
                                {ScoreLabel::Pts, "Pts"}}));
    layout->addWidget(Row("Score", {{ScoreLabel::Score, "Score"}}));
}

QWidget* TMtScorePanel::Row(const char* caption,
                            std::initializer_list<std::pair<ScoreLabel, const char*>> cells) {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Cell(QString::fromUtf8(caption), row));
    // Columns[i] names the cell's column by position. A row of more than one cell must therefore
    // list its cells in the order 80m, 40m, Tot., with no more than three.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& [id, name] = *(cells.begin() + i);
        // "Q 80m", "M Tot.", "Score": the row and the column it stands in.
        const QString column = cells.size() > 1 ? u' ' + QString::fromUtf8(Columns[i]) : QString();
        QLabel* value =
            ValueLabel(name, QStringLiteral("0"), QString::fromUtf8(caption) + column, row);
        value->setFixedWidth(CellWidth);
        // If a ScoreLabel were listed in two rows, only the later label would stay reachable.
        labels_[id] = value;
        line->addWidget(value);
    }
    line->addStretch(1);
    return row;
}

void TMtScorePanel::setScoreText(ScoreLabel label, std::string_view text) {
    // labels_.at throws std::out_of_range for a ScoreLabel that no row registered.
    ShowValue(labels_.at(label), Q(text));
}

std::string TMtScorePanel::scoreText(ScoreLabel label) const {
    return labels_.at(label)->text().toStdString();
}

} // namespace tarvo

#include "scoring/MtScorePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int CellWidth = 48;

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
    headRow->addWidget(Cell({}, head));
    for (const char* caption : {"80m", "40m", "Tot."})
        headRow->addWidget(Cell(QString::fromUtf8(caption), head));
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
    for (const auto& [id, name] : cells) {
        QLabel* value = Cell(QStringLiteral("0"), row);
        value->setObjectName(name);
        labels_[id] = value;
        line->addWidget(value);
    }
    line->addStretch(1);
    return row;
}

void TMtScorePanel::setScoreText(ScoreLabel label, std::string_view text) {
    labels_.at(label)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string TMtScorePanel::scoreText(ScoreLabel label) const {
    return labels_.at(label)->text().toStdString();
}

} // namespace tarvo

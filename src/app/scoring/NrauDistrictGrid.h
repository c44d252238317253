#pragma once

#include "scoring/NrauScoring.h"

#include <QTableWidget>

#include <map>

namespace tarvo {

// The district grid `Adv1` on the NRAU tab: one row per country in its own colour, one
// cell per district, and a worked district's cell in the colour of its bands.
class TNrauDistrictGrid : public QTableWidget, public NrauGridView {
    Q_OBJECT
public:
    explicit TNrauDistrictGrid(QWidget* parent = nullptr);

    void resetGrid(int columns, int rows) override;
    void setCellText(int column, int row, std::string_view text) override;
    void setRowColor(int row, std::uint32_t rgb) override;
    std::optional<std::uint32_t> cellColor(int column, int row) const override;
    void setCellColor(int column, int row, std::uint32_t rgb) override;

private:
    std::map<int, std::uint32_t> rowColors_;
};

} // namespace tarvo

#pragma once

#include "layout/WindowLayout.h"
#include "scoring/WorkedTableModel.h"
#include "scoring/WorkedWindows.h"

#include <QFont>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QTableView;
class QVBoxLayout;

namespace tarvo {

// What the worked lists share: a stay-on-top tool window around a read-only grid, its
// context menu, Esc back to the entry line, the contest's columns and the layout kept in
// the profile.
class TWorkedToolWindow : public QWidget {
    Q_OBJECT
public:
    using ProfileFile = std::function<std::filesystem::path()>;
    using FontChooser = std::function<std::optional<QFont>(const QFont&)>;

    QTableView* grid() const { return grid_; }
    TWorkedTableModel* model() const { return model_; }
    // The context-menu command of that object name.
    QAction* action(const QString& name) const;

    // Set by the main window: Esc in the grid ends in `edCall`.
    std::function<void()> onEscape;
    // The font dialog; tests answer it themselves.
    void setFontChooser(FontChooser chooser) { chooseFont_ = std::move(chooser); }

    // The contest's columns: the others are hidden; a closed window closes.
    void ApplyColumns(const std::optional<TGridColumns>& columns);
    void ReadLayout();
    // False when there is no profile file to write into.
    bool SaveLayout();

protected:
    TWorkedToolWindow(const char* name, const char* caption, TDataSet& rows,
                      std::span<const TWorkedColumn> columns, const char* gridName,
                      const TWindowLayoutKeys& keys, ProfileFile profile, QWidget* parent);

    QVBoxLayout* body() const { return body_; }
    QAction* AddCommand(const char* name, const char* text, std::function<void()> run);
    // The font dialog's choice on the grid; true when one was made.
    bool ChangeFont();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFont(const QFont& font, int color);

    const TWindowLayoutKeys& keys_;
    ProfileFile profile_;
    FontChooser chooseFont_;
    QTableView* grid_ = nullptr;
    TWorkedTableModel* model_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    // What the profile holds; a font name left empty keeps the desktop's font.
    TWindowLayout layout_;
    std::optional<TGridColumns> columns_;
};

} // namespace tarvo

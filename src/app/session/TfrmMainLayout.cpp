// The main window's look kept in the profile: its place, the grids' fonts and columns,
// the memos' font, the skin, and the font commands of its grids and memos.
#include "session/TfrmMain.h"

#include "callsigns/MasterGridView.h"
#include "cw/TfrmSpeed.h"
#include "layout/LayoutValues.h"
#include "layout/LayoutWidgets.h"
#include "logstore/LogGridView.h"
#include "map/AdvGridView.h"
#include "platform/GlyphWarmUp.h"
#include "scoring/WkdMemos.h"
#include "spots/ClusGridView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QPlainTextEdit>

namespace tarvo {

namespace {

// Style sheets name their pictures "skins:<file>", found in the program folder's "Skins"
// whatever the working folder.
constexpr const char* SkinSearchPrefix = "skins";
constexpr std::string_view SpeedSliderSection = "SpeedSlider";

// A font command in the control's pop-up menu.
QAction* AddFontCommand(QWidget* control, const char* name, const char* text) {
    auto* command = new QAction(QString::fromUtf8(text), control);
    command->setObjectName(name);
    control->addAction(command);
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
    return command;
}

} // namespace

void TfrmMain::BuildLayout(const Deps& deps) {
    skinFolder_ = deps.appFolder / "Skins";
    QDir::setSearchPaths(SkinSearchPrefix, {QString::fromStdString(skinFolder_.string())});
    const std::pair<QWidget*, std::pair<const char*, const char*>> commands[] = {
        {RxDBGrid1_, {"ValjTeckenssnittLogg", "Välj teckenssnitt"}},
        {MasterGrid_, {"ValjTeckensnittMaster", "Välj teckensnitt"}},
        {DupeGrid_, {"ValjTeckensnittDupe", "Välj teckensnitt"}},
        {wkdMemos_->memo(WkdMemo::WkdMemo40), {"ValjTeckensnittMemo40", "Välj teckensnitt"}},
        {wkdMemos_->memo(WkdMemo::WkdMemo80), {"ValjTeckensnittMemo80", "Välj teckensnitt"}},
    };
    for (const auto& [control, command] : commands)
        connect(AddFontCommand(control, command.first, command.second), &QAction::triggered, this,
                [this, control] { ChooseFont(control); });
    // The speed slider keeps its place in "SpeedSlider", read when shown, written when hidden.
    WatchShowing(
        *frmSpeed_,
        [this] {
            const TIniFile ini(profiles_.ProfilePath());
            PlaceWindow(*frmSpeed_,
                        ReadPlacement(ini, SpeedSliderSection, WindowPlacement(*frmSpeed_)));
        },
        [this] {
            if (!profiles_.ProfileExists())
                return;
            TIniFile ini(profiles_.ProfilePath());
            WritePlacement(ini, SpeedSliderSection, WindowPlacement(*frmSpeed_));
            if (!ini.Unchanged() && !ini.UpdateFile().empty())
                dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
        });
    KeepColumnWidths(*RxDBGrid1_, look_.QsoGrid.Columns);
    KeepColumnWidths(*MasterGrid_, look_.MTMaster.Columns);
    KeepColumnWidths(*ClusGrid_, look_.ClusGrid);
    // Created before any profile is known: the defaults, read again once it is.
    setMenuChecked(MenuItem::SkinOn, look_.Skins.SkinOn);
    setMenuChecked(MenuItem::SkinOff, look_.Skins.SkinOff);
    ApplyMainLayout();
    ApplyGrids();
    ApplyColumnLayout(*ClusGrid_, look_.ClusGrid);
}

void TfrmMain::ApplyMainLayout() {
    PlaceWindow(*this, look_.Layout.Main);
    mainShown_ = WindowPlacement(*this);
    placedHidden_ = !isVisible();
    const QFont memoFont =
        LayoutFont(wkdMemos_->memo(WkdMemo::WkdMemo40)->font(), look_.Layout.Memo);
    for (WkdMemo m : {WkdMemo::WkdMemo40, WkdMemo::WkdMemo80}) {
        wkdMemos_->memo(m)->setFont(memoFont);
        ApplyTextColor(*wkdMemos_->memo(m), look_.Layout.Memo.Color);
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once the window stands, before the operator's first command: the first log shown
    // would otherwise load its fonts and glyphs while it is drawn.
    if (!glyphsWarmed_) {
        glyphsWarmed_ = true;
        QTimer::singleShot(0, this, [this] {
            std::vector<QFont> fonts = FontsWithin(*this);
            fonts.push_back(Adv_->cellFont());
            WarmUpGlyphs(fonts);
        });
    }
    // A hidden window is held to its least size only once shown: that is where it was placed.
    if (placedHidden_) {
        placedHidden_ = false;
        QTimer::singleShot(0, this, [this] { mainShown_ = WindowPlacement(*this); });
    }
}

void TfrmMain::ApplyGrids() {
    const std::pair<QTableView*, const TFontLayout*> fonts[] = {
        {RxDBGrid1_, &look_.QsoGrid.Font},
        {MasterGrid_, &look_.MTMaster.Font},
        {DupeGrid_, &look_.DupeGrid},
    };
    for (const auto& [grid, font] : fonts) {
        grid->setFont(LayoutFont(grid->font(), *font));
        ApplyTextColor(*grid, font->Color);
    }
    ApplyColumnLayout(*RxDBGrid1_, look_.QsoGrid.Columns);
    ApplyColumnLayout(*DupeGrid_, look_.QsoGrid.Columns);
    ApplyColumnLayout(*MasterGrid_, look_.MTMaster.Columns);
}

void TfrmMain::LoadSection(std::string_view section, const TIniFile& ini) {
    ReadLayoutSection(ini, section, look_);
    if (section == "Layout") {
        ApplyMainLayout();
    } else if (section == "Skins") {
        setMenuChecked(MenuItem::SkinOn, look_.Skins.SkinOn);
        setMenuChecked(MenuItem::SkinOff, look_.Skins.SkinOff);
    } else if (section == "ClusGrid") {
        ApplyColumnLayout(*ClusGrid_, look_.ClusGrid);
    }
}

void TfrmMain::SaveSection(std::string_view section, TIniFile& ini) {
    if (section == "Layout") {
        // What the window was given is written back unless it was moved or resized since,
        // so a size the window cannot take does not replace what the operator kept.
        if (const TPlacement now = WindowPlacement(*this); now != mainShown_) {
            look_.Layout.Main = now;
            mainShown_ = now;
        }
    } else if (section == "Skins") {
        look_.Skins.SkinOn = menuChecked(MenuItem::SkinOn);
        look_.Skins.SkinOff = menuChecked(MenuItem::SkinOff);
    } else if (section == "ClusGrid") {
        look_.ClusGrid = ColumnLayout(*ClusGrid_, look_.ClusGrid, ClusGridColumns);
    }
    WriteLayoutSection(ini, section, look_);
}

void TfrmMain::RestoreGrids(const TIniFile& ini) {
    for (std::string_view section : {"QsoGrid", "MTMaster", "DupeGrid"})
        ReadLayoutSection(ini, section, look_);
    ApplyGrids();
}

void TfrmMain::RestoreGrids() {
    RestoreGrids(TIniFile(profiles_.ProfilePath()));
}

void TfrmMain::SaveDBGrids() {
    // With no profile chosen the path names only the folder: nothing is written.
    if (profiles_.ProfileName().empty())
        return;
    look_.QsoGrid.Columns = ColumnLayout(*RxDBGrid1_, look_.QsoGrid.Columns, QsoGridColumns);
    look_.MTMaster.Columns =
        ColumnLayout(*MasterGrid_, look_.MTMaster.Columns, MasterGridLayoutColumns);
    TIniFile ini(profiles_.ProfilePath());
    for (std::string_view section : {"QsoGrid", "MTMaster", "DupeGrid"})
        WriteLayoutSection(ini, section, look_);
    if (!ini.Unchanged() && !ini.UpdateFile().empty())
        dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
}

void TfrmMain::ApplySkin() {
    ActivateSkin(menuChecked(MenuItem::SkinOn));
}

void TfrmMain::ActivateSkin(bool on) {
    QString sheet;
    if (on) {
        QFile file(QString::fromStdString(
            (skinFolder_ / (SafeSkinName(look_.Skins.SkinName) + ".qss")).string()));
        // A skin that is missing or cannot be read leaves the plain look.
        if (file.open(QIODevice::ReadOnly))
            sheet = QString::fromUtf8(file.readAll());
    }
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

void TfrmMain::SetSkin(bool on) {
    setMenuChecked(MenuItem::SkinOn, on);
    setMenuChecked(MenuItem::SkinOff, !on);
    ActivateSkin(on);
}

void TfrmMain::ChooseFont(QWidget* control) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, control->font(), this);
    if (!ok)
        return;
    const bool memo = control == wkdMemos_->memo(WkdMemo::WkdMemo40) ||
                      control == wkdMemos_->memo(WkdMemo::WkdMemo80);
    TFontLayout& kept = memo                     ? look_.Layout.Memo
                        : control == RxDBGrid1_  ? look_.QsoGrid.Font
                        : control == MasterGrid_ ? look_.MTMaster.Font
                                                 : look_.DupeGrid;
    kept.Name = chosen.family().toStdString();
    if (chosen.pointSize() >= 1 && chosen.pointSize() <= 200)
        kept.Size = chosen.pointSize();
    const QFont shown = LayoutFont(control->font(), kept);
    if (memo) {
        for (WkdMemo m : {WkdMemo::WkdMemo40, WkdMemo::WkdMemo80})
            wkdMemos_->memo(m)->setFont(shown);
    } else {
        control->setFont(shown);
    }
}

bool TfrmMain::RunLayoutCommand(MenuItem m) {
    switch (m) {
    case MenuItem::SkinOn:
        SetSkin(true);
        return true;
    case MenuItem::SkinOff:
        SetSkin(false);
        return true;
    case MenuItem::SaveGrids:
        SaveDBGrids();
        return true;
    case MenuItem::RestoreGrids:
        RestoreGrids();
        return true;
    default:
        return false;
    }
}

} // namespace tarvo

#pragma once

#include "audio/AudioRecorder.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace tarvo {

// The recordings of "LiveAudio.dbf" as a grid's rows, in the table's order.
class TLiveAudioModel : public QAbstractTableModel {
public:
    explicit TLiveAudioModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void SetRows(std::vector<TLiveAudioRow> rows);
    const TLiveAudioRow* Row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<TLiveAudioRow> rows_;
};

// The samples last played or captured, drawn as a trace of the first channel.
class TScopeView : public QWidget {
public:
    explicit TScopeView(QWidget* parent = nullptr);
    void SetSamples(TAudioRecorder::TScope scope);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAudioRecorder::TScope scope_;
};

// The window "Tarvo Audio recorder". Hiding it leaves a recording running.
class TfrmAudio : public QWidget, public AudioRecorderView {
    Q_OBJECT
public:
    explicit TfrmAudio(QWidget* parent = nullptr);
    void setLogic(TAudioRecorder& logic);

    // The controls by their names ("btnRecord", "tbPosition", "cbVisaMixer", ...).
    QWidget* control(const std::string& name) const { return controls_.at(name); }
    QTableView* grid() const { return grid_; }
    TLiveAudioModel* model() const { return model_; }
    QLabel* statusPanel(int panel) const { return status_.at(static_cast<std::size_t>(panel)); }
    // The grid's pop-up commands: "Spela upp...", "Tag bort ljudfil...".
    void PlaySelectedRow();
    void DeleteSelectedRow();

    // AudioRecorderView
    void setText(std::string_view control, std::string_view text) override;
    void setEnabled(std::string_view control, bool on) override;
    void setChecked(std::string_view control, bool on) override;
    void setItems(std::string_view control, const std::vector<std::string>& items,
                  int current) override;
    void setSlider(std::string_view control, int maximum, int value) override;
    void setStatus(int panel, std::string_view text) override;
    void setTimerRunning(bool on) override;
    void rowsChanged() override;
    std::optional<int> chooseItem(std::string_view title, const std::vector<std::string>& items,
                                  int current) override;
    void showDetails(std::string_view title, std::string_view text) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <class T> T* Named(T* widget, const char* name);
    QWidget* BuildButtons();
    QWidget* BuildMixerPanel();
    void BuildGrid();
    void ShowPopup(const QPoint& at);
    std::optional<std::size_t> SelectedRecord() const;

    TAudioRecorder* logic_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls_;
    TLiveAudioModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    TScopeView* scope_ = nullptr;
    std::vector<QLabel*> status_;
    QWidget* mixerPanel_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QTimer Timer1_;     // the status, once a second
    QTimer scopeTimer_; // the oscilloscope and the position bar
};

} // namespace tarvo

#pragma once

#include "session/EntryLine.h"
#include "session/EntryLogic.h"
#include "settings/TStationSettings.h"

#include <QObject>

#include <optional>

class QKeyEvent;

namespace tarvo {

// Hands the entry line's keys, focus changes and text changes to its logic, and runs the
// keys that work everywhere on the main window.
class TEntryKeys : public QObject {
    Q_OBJECT
public:
    TEntryKeys(TEntryLine& line, TEntryLogic& logic, const TStationSettings& station,
               QWidget& window);

    // The clearing key (actRensaInmatningar) off while the keyboard CW window types.
    void SetClearKeyEnabled(bool on) { clearKeyEnabled_ = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Field> FieldOf(const QObject* watched) const;
    bool IsWindowKey(const QKeyEvent& key) const;
    void RunWindowKey(const QKeyEvent& key);
    bool FieldKey(Field f, QKeyEvent& key);
    void SelectOffered(Field f, Qt::FocusReason reason);

    TEntryLine& line_;
    TEntryLogic& logic_;
    const TStationSettings& station_;
    bool clearKeyEnabled_ = true;
};

} // namespace tarvo

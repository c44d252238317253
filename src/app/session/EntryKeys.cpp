/*
 * Routes the keyboard and focus traffic of the entry line's keyed fields into TEntryLogic. The
 * constructor makes this object the event filter of each field in KeyedFields, forwards their text
 * changes, and registers window-wide shortcuts that run the same window keys when focus is
 * elsewhere. Inside a field, eventFilter reports focus in and out and claims window keys at
 * ShortcutOverride so they arrive as key presses. It then hands each key press to FieldKey, which
 * tries the window keys, then the logic's KeyDown, then its KeyPress with the typed character.
 */
#include "session/EntryKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvo {

namespace {

// Only these fields are filtered. edNamn and Slabel are not among them, so their keys and focus
// changes never reach the logic.
constexpr Field KeyedFields[] = {Field::edCall,  Field::edRstRe, Field::edNumRe, Field::edMsgRe,
                                 Field::edRSTSe, Field::edNumSe, Field::edMsgSe, Field::lblUTC};

// The carriage-return character passed to KeyPress for a plain Enter.
constexpr char32_t CarriageReturn = 13;

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers Modifiers(const QKeyEvent& key) {
    // Strips the keypad flag so that keypad keys compare like the main ones; for example, keypad
    // Enter with nothing else held gives NoModifier.
    return key.modifiers() & ~Qt::KeypadModifier;
}

// Maps a key press to the logic's stroke. Keys other than Enter, the arrows and A to Z leave Key
// at its default, and only the Ctrl flag is recorded.
TKeyStroke Stroke(const QKeyEvent& key) {
    TKeyStroke k;
    k.Ctrl = Modifiers(key).testFlag(Qt::ControlModifier);
    if (IsEnter(key))
        k.Key = EntryKey::Enter;
    else if (key.key() == Qt::Key_Up)
        k.Key = EntryKey::Up;
    else if (key.key() == Qt::Key_Down)
        k.Key = EntryKey::Down;
    else if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        k.Key = EntryKey::Letter;
        // Qt's letter key codes do not change with Shift, so typing either c or C gives 'C'.
        k.Letter = static_cast<char>('A' + (key.key() - Qt::Key_A));
    }
    return k;
}

} // namespace

TEntryKeys::TEntryKeys(TEntryLine& line, TEntryLogic& logic, const TStationSettings& station,
                       QWidget& window)
    : QObject(&window), line_(line), logic_(logic), station_(station) {
    for (Field f : KeyedFields) {
        line_.control(f)->installEventFilter(this);
        // Controls that are not line edits get no text-change forwarding.
        if (QLineEdit* edit = line_.edit(f))
            connect(edit, &QLineEdit::textChanged, this, [this, f] { logic_.FieldChanged(f); });
    }
    // Elsewhere in the window (the grids, the lists) the window's keys are shortcuts.
    const QKeySequence keys[] = {
        QKeySequence(Qt::ALT | Qt::Key_Up),  QKeySequence(Qt::ALT | Qt::Key_Down),
        QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::CTRL | Qt::Key_Down),
        QKeySequence(Qt::Key_F12),           QKeySequence(Qt::ALT | Qt::Key_W)};
    // A shortcut fires only when no keyed field claimed the key. It rebuilds a key press and runs
    // it through the same IsWindowKey check, so Alt+W does nothing while the clearing key is Space
    // or turned off.
    for (const QKeySequence& sequence : keys) {
        auto* action = new QAction(&window);
        action->setShortcut(sequence);
        connect(action, &QAction::triggered, this, [this, sequence] {
            const QKeyCombination combination = sequence[0];
            const QKeyEvent key(QEvent::KeyPress, combination.key(),
                                combination.keyboardModifiers());
            if (IsWindowKey(key))
                RunWindowKey(key);
        });
        window.addAction(action);
    }
}

std::optional<Field> TEntryKeys::FieldOf(const QObject* watched) const {
    for (Field f : KeyedFields)
        if (line_.control(f) == watched)
            return f;
    return std::nullopt;
}

bool TEntryKeys::IsWindowKey(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers mods = Modifiers(key);
    const bool upDown = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
    // Rensa style 1 makes a bare Space the clearing key, and any other style uses Alt+W; while
    // SetClearKeyEnabled(false) holds, neither counts.
    const bool clearKey =
        clearKeyEnabled_ &&
        (station_.grpBoxRensaStyle == 1 ? key.key() == Qt::Key_Space && mods == Qt::NoModifier
                                        : key.key() == Qt::Key_W && mods == Qt::AltModifier);
    // Ctrl+M is claimed as a window key, and RunWindowKey does nothing with it, so it never
    // reaches the field.
    return clearKey || (upDown && (mods == Qt::AltModifier || mods == Qt::ControlModifier)) ||
           (key.key() == Qt::Key_F12 && mods == Qt::NoModifier) ||
           (key.key() == Qt::Key_M && mods == Qt::ControlModifier);
}

void TEntryKeys::RunWindowKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = Modifiers(key);
    const bool up = key.key() == Qt::Key_Up;
    // The order picks out F12 and Ctrl+M first. Among the arrows, Alt steps the sent report and
    // Ctrl the received one. Anything else that gets here is the clearing key.
    if (key.key() == Qt::Key_F12)
        logic_.ToggleSearchAndPounce();
    else if (key.key() == Qt::Key_M)
        return;
    else if ((up || key.key() == Qt::Key_Down) && mods == Qt::AltModifier)
        logic_.StepSentReport(up);
    else if (up || key.key() == Qt::Key_Down)
        logic_.StepReceivedReport(up);
    else
        logic_.actRensaInmatningarExecute();
}

bool TEntryKeys::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<Field> f = FieldOf(watched);
    if (!f)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        logic_.FieldEnter(*f);
        // The focus reason decides whether the offered value gets selected.
        SelectOffered(*f, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        logic_.FieldExit(*f);
        break;
    case QEvent::ShortcutOverride:
        // The field takes the window's keys as key presses and runs them below.
        if (IsWindowKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        return FieldKey(*f, *static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// An exchange field entered with a value in it (offered from an earlier QSO or the
// register, a default or stepped report) has it selected, so the first key typed replaces
// it; the arrows and End keep it for editing. A click places the cursor as usual.
void TEntryKeys::SelectOffered(Field f, Qt::FocusReason reason) {
    // edCall and the UTC field keep the normal cursor placement, and a control without an edit is
    // skipped.
    QLineEdit* edit = line_.edit(f);
    if (f == Field::edCall || f == Field::lblUTC || edit == nullptr ||
        reason == Qt::MouseFocusReason)
        return;
    edit->selectAll();
}

bool TEntryKeys::FieldKey(Field f, QKeyEvent& key) {
    if (IsWindowKey(key)) {
        RunWindowKey(key);
        return true;
    }
    // When KeyDown reports that it handled the stroke, the field never sees the key.
    if (logic_.KeyDown(f, Stroke(key)))
        return true;
    const QString text = key.text();
    // Enter is always consumed. Only a plain Enter (keypad Enter counts as plain) reaches KeyPress
    // as a carriage return; Ctrl+Enter is swallowed.
    if (IsEnter(key)) {
        if (!Modifiers(key).testFlag(Qt::ControlModifier))
            logic_.KeyPress(f, CarriageReturn);
        return true;
    }
    // Ctrl combinations and keys without text go to the field's default handling.
    if (text.isEmpty() || Modifiers(key).testFlag(Qt::ControlModifier))
        return false;
    // A character the logic rejects is dropped.
    if (!logic_.KeyPress(f, text.at(0).unicode()))
        return true;
    // Typed letters go in as capitals.
    QLineEdit* edit = line_.edit(f);
    // For 'a', the field gets 'A' inserted and the original press is consumed; text that is
    // already upper case, digits included, passes through unchanged.
    if (edit != nullptr && text != text.toUpper()) {
        edit->insert(text.toUpper());
        return true;
    }
    return false;
}

} // namespace tarvo

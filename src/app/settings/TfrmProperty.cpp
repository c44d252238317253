#include "settings/TfrmProperty.h"

#include "settings/PropertyControls.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string S(const QString& s) {
    return s.toStdString();
}

QStringList Items(std::string_view joined) {
    return Q(joined).split(QLatin1Char('|'));
}

// The input mask "+####.###.###;1;0" as Qt writes it: digits optional, "0" for blanks.
QString QtMask(std::string_view mask) {
    QString body = Q(mask.substr(0, mask.find(';')));
    body.replace(QLatin1Char('#'), QLatin1Char('0'));
    return body + QStringLiteral(";0");
}

constexpr std::string_view PracticeLogging[] = {"edRN", "edRL"};
constexpr std::string_view MailBoxes[] = {"edEpost", "edHost", "edPort", "edUser", "edPsw"};

QWidget* MakeControl(const TPropControl& c, QWidget* parent) {
    switch (c.Kind) {
    case PropKind::Edit:
    case PropKind::UpperEdit:
    case PropKind::LowerEdit:
    case PropKind::DigitsEdit:
    case PropKind::Password:
    case PropKind::MaskEdit: {
        auto* edit = new QLineEdit(parent);
        if (c.Kind == PropKind::Password)
            edit->setEchoMode(QLineEdit::Password);
        if (c.Kind == PropKind::DigitsEdit) {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
            QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { QApplication::beep(); });
        }
        if (c.Kind == PropKind::MaskEdit)
            edit->setInputMask(QtMask("+####.###.###;1;0"));
        return edit;
    }
    case PropKind::Memo:
        return new QPlainTextEdit(parent);
    case PropKind::Choice:
    case PropKind::EditChoice: {
        auto* box = new QComboBox(parent);
        // A choice list keeps its shown text when its items change, so it has a text of
        // its own that only the list sets.
        box->setEditable(true);
        box->lineEdit()->setReadOnly(c.Kind == PropKind::Choice);
        if (!c.Items.empty())
            box->addItems(Items(c.Items));
        return box;
    }
    case PropKind::List:
        return new QListWidget(parent);
    case PropKind::Check:
        return new QCheckBox(Q(c.Caption), parent);
    case PropKind::Spin: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(c.Min, c.Max);
        spin->setSingleStep(c.Step);
        return spin;
    }
    case PropKind::DecimalSpin: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setLocale(QLocale(QLocale::Swedish, QLocale::Sweden)); // "2,50"
        spin->setRange(c.Min, c.Max);
        spin->setSingleStep(0.25);
        spin->setDecimals(2);
        return spin;
    }
    case PropKind::Track: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(c.Min, c.Max);
        return slider;
    }
    case PropKind::Radio: {
        auto* group = new QGroupBox(Q(c.Caption), parent);
        auto* buttons = new QButtonGroup(group);
        buttons->setObjectName("buttons");
        auto* layout = new QVBoxLayout(group);
        int id = 0;
        for (const QString& item : Items(c.Items)) {
            auto* radio = new QRadioButton(item, group);
            buttons->addButton(radio, id++);
            layout->addWidget(radio);
        }
        return group;
    }
    case PropKind::Button:
        return new QPushButton(Q(c.Caption), parent);
    case PropKind::Label:
        return new QLabel(Q(c.Caption), parent);
    }
    return nullptr;
}

// Kinds that carry their caption themselves; the others get a label before them.
bool SelfCaptioned(PropKind kind) {
    return kind == PropKind::Check || kind == PropKind::Radio || kind == PropKind::Button ||
           kind == PropKind::Label;
}

QButtonGroup* ButtonsOf(QWidget* w) {
    return w != nullptr ? w->findChild<QButtonGroup*>("buttons") : nullptr;
}

} // namespace

TfrmProperty::TfrmProperty(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmProperty");
    setWindowTitle(QStringLiteral("Programinställningar"));
    resize(760, 680); // room for a page of boxes without scrolling
    Build();
    // "Stäng" hides the window without its close sequence.
    auto* hideOnly = new QAction(QStringLiteral("Stäng"), this);
    hideOnly->setObjectName("Stang");
    connect(hideOnly, &QAction::triggered, this, &TfrmProperty::closeWindow);
    addAction(hideOnly);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TfrmProperty::Build() {
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    layout->addWidget(pages_);
    std::map<std::string, QFormLayout*, std::less<>> forms;
    QTabWidget* inner = nullptr;
    for (const TPropPage& p : PropertyPages()) {
        auto* page = new QWidget;
        page->setObjectName(Q(p.Name));
        auto* form = new QFormLayout;
        if (p.Parent.empty()) {
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setWidget(page);
            pages_->addTab(scroll, Q(p.Caption));
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->addLayout(form);
        } else {
            if (inner == nullptr) {
                inner = new QTabWidget;
                inner->setObjectName("PageControl2");
                pageWidgets_.at(std::string(p.Parent))->layout()->addWidget(inner);
            }
            inner->addTab(page, Q(p.Caption));
            page->setLayout(form);
        }
        pageWidgets_[std::string(p.Name)] = page;
        forms[std::string(p.Name)] = form;
    }
    for (const TPropControl& c : PropertyControls()) {
        QWidget* page = pageWidgets_.at(std::string(c.Page));
        QWidget* w = MakeControl(c, page);
        w->setObjectName(Q(c.Name));
        if (!c.Caption.empty())
            w->setAccessibleName(Q(c.Caption).remove(QLatin1Char('&')));
        QFormLayout* form = forms.at(std::string(c.Page));
        if (SelfCaptioned(c.Kind))
            form->addRow(w);
        else
            form->addRow(Q(c.Caption), w);
        w->installEventFilter(this);
        controls_[std::string(c.Name)] = w;
    }
}

QWidget* TfrmProperty::control(std::string_view name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void TfrmProperty::setLogic(TSettingsWindow& logic) {
    logic_ = &logic;
    Connect();
}

void TfrmProperty::Connect() {
    TSettingsWindow& l = *logic_;
    const auto edit = [this](std::string_view n) { return qobject_cast<QLineEdit*>(control(n)); };
    const auto check = [this](std::string_view n) { return qobject_cast<QCheckBox*>(control(n)); };
    const auto button = [this](std::string_view n) {
        return qobject_cast<QPushButton*>(control(n));
    };
    const auto when = [this](auto fn) {
        return [this, fn](auto&&...) {
            if (!updating_)
                fn();
        };
    };

    for (const TPropControl& c : PropertyControls()) {
        if (c.Kind != PropKind::UpperEdit && c.Kind != PropKind::LowerEdit)
            continue;
        QLineEdit* e = edit(c.Name);
        const bool upper = c.Kind == PropKind::UpperEdit;
        connect(e, &QLineEdit::textEdited, this, [e, upper](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(upper ? t.toUpper() : t.toLower());
            e->setCursorPosition(at);
        });
    }
    connect(edit("edLaen"), &QLineEdit::textChanged, this, when([&l] { l.edLaenChange(); }));
    connect(qobject_cast<QListWidget*>(control("ListBox1")), &QListWidget::itemDoubleClicked, this,
            [&l] { l.ListBox1DblClick(); });
    connect(button("btnVisaNRAU"), &QPushButton::clicked, this, [&l] { l.btnVisaNRAUClick(); });
    for (std::string_view box : {"edDefRSTS", "edDefRSTR"})
        connect(edit(box), &QLineEdit::textEdited, this, [&l, box] { l.edDefRSTChange(box); });
    for (std::string_view box : {"cbRR", "cbSR", "cbSMsg"})
        connect(check(box), &QCheckBox::toggled, this, when([&l, box] { l.StopClick(box); }));
    connect(qobject_cast<QSlider*>(control("TrackBar2")), &QSlider::valueChanged, this,
            [&l] { l.TrackBar2Change(); });
    for (int b = 0; b < 4; ++b) {
        connect(check(IfNoneControls[b]), &QCheckBox::toggled, this,
                when([&l, b] { l.cbIfClick(b); }));
        connect(edit(IfBoxControls[b]), &QLineEdit::editingFinished, this,
                when([&l, b] { l.edIfExit(b); }));
        connect(check(IfSignControls[b]), &QCheckBox::toggled, this,
                when([&l, b] { l.sgnClick(b); }));
    }
    for (std::string_view box : MailBoxes)
        connect(edit(box), &QLineEdit::textEdited, this, [&l] { l.MailChanged(); });
    connect(check("cbxEpost"), &QCheckBox::toggled, this, when([&l] { l.MailChanged(); }));
    connect(button("btnSaveEpost"), &QPushButton::clicked, this, [&l] { l.btnSaveEpostClick(); });
    connect(button("btnTestaInternet"), &QPushButton::clicked, this,
            [&l] { l.btnTestaInternetClick(); });
    connect(button("Button4"), &QPushButton::clicked, this, [&l] { l.Button4Click(); });
    connect(button("Button3"), &QPushButton::clicked, this, [this] {
        if (onButton3)
            onButton3();
    });
    connect(edit("edProvider"), &QLineEdit::textEdited, this, [&l] { l.edProviderChange(); });
    connect(edit("OpenProfile1"), &QLineEdit::editingFinished, this,
            when([this, &l] { l.OpenProfile1Change(text("OpenProfile1")); }));
    connect(button("btnBrowseProfile"), &QPushButton::clicked, this,
            [&l] { l.btnBrowseProfileClick(); });
    connect(button("btnNewProfile"), &QPushButton::clicked, this, [&l] { l.btnNewProfileClick(); });
    ConnectKeyerControls();
    for (QTabWidget* tabs : {pages_, findChild<QTabWidget*>("PageControl2")}) {
        shownPage_[tabs] = tabs->currentIndex();
        connect(tabs, &QTabWidget::currentChanged, this,
                [this, tabs](int index) { PageChanged(tabs, index); });
    }
}

void TfrmProperty::ConnectKeyerControls() {
    constexpr std::string_view KeyerControls[] = {
        "ComboBox1", "CheckBox3", "CheckBox2", "CheckBox4",     "SpinEdit3",       "SpinEdit4",
        "ComboBox3", "SpinEdit2", "ComboBox4", "ComboBox5",     "SpinEdit1",       "TrackBar2",
        "CheckBox1", "Button1",   "Button2",   "edAutoCQDelay", "edLptBaseAddress"};
    for (std::string_view name : KeyerControls) {
        const auto changed = [this, name](auto&&...) {
            if (onKeyerControl)
                onKeyerControl(name);
        };
        QWidget* w = control(name);
        if (auto* box = qobject_cast<QCheckBox*>(w))
            connect(box, &QCheckBox::toggled, this, changed);
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            connect(spin, &QSpinBox::valueChanged, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            // Only the operator's choice acts, as a list set by a profile does not.
            connect(combo, &QComboBox::activated, this, changed);
        else if (auto* slider = qobject_cast<QSlider*>(w))
            connect(slider, &QSlider::valueChanged, this, changed);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            connect(button, &QPushButton::clicked, this, changed);
        else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(w))
            connect(decimal, &QDoubleSpinBox::editingFinished, this, changed);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            connect(edit, &QLineEdit::editingFinished, this, changed);
    }
}

void TfrmProperty::PageChanged(QTabWidget* tabs, int index) {
    if (updating_ || logic_ == nullptr)
        return;
    QWidget* page = tabs->widget(index);
    if (auto* scroll = qobject_cast<QScrollArea*>(page))
        page = scroll->widget();
    const std::string name = page != nullptr ? S(page->objectName()) : std::string();
    if (!logic_->PageChanging(name)) {
        updating_ = true;
        tabs->setCurrentIndex(shownPage_[tabs]);
        updating_ = false;
        return;
    }
    shownPage_[tabs] = index;
    if (name == "tabEMail")
        logic_->EmailPageShow();
    else if (name == "sTabSheet2")
        logic_->PracticePageShow();
}

bool TfrmProperty::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (logic_ == nullptr || w == nullptr || updating_)
        return QWidget::eventFilter(watched, event);
    const std::string name = S(w->objectName());
    if (event->type() == QEvent::FocusIn) {
        logic_->ControlEnter(name);
        entered_ = name;
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a popup taking the focus is no leaving of the control, nor is
        // the focus sent back while a leave is being refused.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !leaving_ &&
            name == entered_) {
            QWidget* next = QApplication::focusWidget();
            leaving_ = true;
            entered_.clear();
            logic_->ControlExit(name, next != nullptr ? S(next->objectName()) : std::string());
            leaving_ = false;
        }
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(w) != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (name == PracticeLogging[0] || name == PracticeLogging[1])) {
            logic_->PracticeEnter();
            return true;
        }
        if (enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmProperty::changeEvent(QEvent* event) {
    // A late activation of the closed window must not take the keyboard from the entry line.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() &&
        logic_ != nullptr)
        logic_->FormActivate();
    QWidget::changeEvent(event);
}

void TfrmProperty::closeEvent(QCloseEvent* event) {
    if (logic_ != nullptr && !logic_->FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

// --- PropertyView ---------------------------------------------------------------------

std::string TfrmProperty::text(std::string_view name) const {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return S(e->inputMask().isEmpty() ? e->text() : e->displayText());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return S(m->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w))
        return S(c->currentText());
    if (auto* l = qobject_cast<QLabel*>(w))
        return S(l->text());
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() != nullptr ? S(list->currentItem()->text()) : std::string();
    return {};
}

void TfrmProperty::setText(std::string_view name, std::string_view value) {
    QWidget* w = control(name);
    updating_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(Q(value));
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(Q(value));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The matching item is chosen too, so the list opens at the value shown.
        if (const int item = c->findText(Q(value)); item >= 0)
            c->setCurrentIndex(item);
        c->setEditText(Q(value));
    } else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Q(value));
    updating_ = false;
}

bool TfrmProperty::checked(std::string_view name) const {
    auto* box = qobject_cast<QCheckBox*>(control(name));
    return box != nullptr && box->isChecked();
}

void TfrmProperty::setChecked(std::string_view name, bool on) {
    if (auto* box = qobject_cast<QCheckBox*>(control(name))) {
        updating_ = true;
        box->setChecked(on);
        updating_ = false;
    }
}

int TfrmProperty::value(std::string_view name) const {
    QWidget* w = control(name);
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* slider = qobject_cast<QSlider*>(w))
        return slider->value();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentRow();
    if (QButtonGroup* group = ButtonsOf(w))
        return group->checkedId();
    return -1;
}

void TfrmProperty::setValue(std::string_view name, int v) {
    QWidget* w = control(name);
    updating_ = true;
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(v);
    else if (auto* slider = qobject_cast<QSlider*>(w))
        slider->setValue(v);
    else if (auto* box = qobject_cast<QComboBox*>(w)) {
        // An index that selects no item leaves the shown text.
        if (v >= 0 && v < box->count())
            box->setCurrentIndex(v);
    } else if (auto* list = qobject_cast<QListWidget*>(w))
        list->setCurrentRow(v);
    else if (QButtonGroup* group = ButtonsOf(w)) {
        if (QAbstractButton* b = group->button(v))
            b->setChecked(true);
    }
    updating_ = false;
}

double TfrmProperty::decimal(std::string_view name) const {
    auto* spin = qobject_cast<QDoubleSpinBox*>(control(name));
    return spin != nullptr ? spin->value() : 0.0;
}

void TfrmProperty::setDecimal(std::string_view name, double v) {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control(name)))
        spin->setValue(v);
}

void TfrmProperty::setItems(std::string_view name, const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << Q(item);
    updating_ = true;
    if (auto* box = qobject_cast<QComboBox*>(control(name))) {
        const QString shown = box->currentText();
        box->clear();
        box->addItems(list);
        box->setCurrentIndex(-1);
        box->setEditText(shown);
    } else if (auto* listBox = qobject_cast<QListWidget*>(control(name))) {
        listBox->clear();
        listBox->addItems(list);
    }
    updating_ = false;
}

void TfrmProperty::setEnabled(std::string_view name, bool on) {
    if (QWidget* w = control(name))
        w->setEnabled(on);
}

void TfrmProperty::setVisible(std::string_view name, bool on) {
    if (QWidget* w = control(name)) {
        w->setVisible(on);
        // A hidden control's label goes with it.
        if (auto* form = qobject_cast<QFormLayout*>(w->parentWidget()->layout()))
            if (QWidget* label = form->labelForField(w))
                label->setVisible(on);
    }
}

bool TfrmProperty::isVisible(std::string_view name) const {
    QWidget* w = control(name);
    return w != nullptr && !w->isHidden();
}

void TfrmProperty::setColor(std::string_view name, PropColor color) {
    if (QWidget* w = control(name))
        w->setStyleSheet(color == PropColor::Lime  ? QStringLiteral("background: #00FF00;")
                         : color == PropColor::Red ? QStringLiteral("background: #FF0000;")
                                                   : QString());
}

void TfrmProperty::setFocus(std::string_view name) {
    if (QWidget* w = control(name))
        w->setFocus();
}

void TfrmProperty::selectText(std::string_view name, int start, int length) {
    if (auto* e = qobject_cast<QLineEdit*>(control(name)))
        e->setSelection(start, length);
}

void TfrmProperty::setCaption(std::string_view name, std::string_view caption) {
    QWidget* w = control(name);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(Q(caption));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Q(caption));
}

void TfrmProperty::setEditMask(std::string_view name, std::string_view mask) {
    if (auto* e = qobject_cast<QLineEdit*>(control(name))) {
        const QString shown = e->displayText().mid(1); // the digits keep their places
        e->setInputMask(QtMask(mask));
        e->setText(shown);
    }
}

void TfrmProperty::setPage(std::string_view page) {
    const auto it = pageWidgets_.find(page);
    if (it == pageWidgets_.end())
        return;
    updating_ = true;
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == it->second || tabs->widget(i)->isAncestorOf(it->second)) {
                tabs->setCurrentIndex(i);
                shownPage_[tabs] = i;
            }
    updating_ = false;
}

void TfrmProperty::setPageVisible(std::string_view page, bool on) {
    const auto it = pageWidgets_.find(page);
    if (it == pageWidgets_.end())
        return;
    if (auto* inner = findChild<QTabWidget*>("PageControl2"))
        if (const int index = inner->indexOf(it->second); index >= 0)
            inner->setTabVisible(index, on);
}

void TfrmProperty::closeWindow() {
    hide();
}

void TfrmProperty::setTabStop(std::string_view name, bool on) {
    if (QWidget* w = control(name))
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace tarvo

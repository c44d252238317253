#include "platform/QtDialogs.h"

#include "session/Version.h"

#include <QMessageBox>

namespace tarvo {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QMessageBox::Icon IconOf(DlgKind kind) {
    switch (kind) {
    case DlgKind::Information:
        return QMessageBox::Information;
    case DlgKind::Warning:
        return QMessageBox::Warning;
    case DlgKind::Error:
        return QMessageBox::Critical;
    case DlgKind::Confirmation:
        break;
    }
    return QMessageBox::Question;
}

QMessageBox::StandardButtons ButtonsOf(DlgButtons buttons) {
    switch (buttons) {
    case DlgButtons::Ok:
        return QMessageBox::Ok;
    case DlgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case DlgButtons::YesNo:
        break;
    }
    return QMessageBox::Yes | QMessageBox::No;
}

} // namespace

DlgResult QtDialogs::message(std::string_view text, DlgKind kind, DlgButtons buttons,
                             std::string_view title) {
    // The program's texts break lines with CR LF; Qt wants LF alone.
    QString body = Q(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconOf(kind), title.empty() ? Q(AppTitle) : Q(title), body, ButtonsOf(buttons),
                    parent_);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return DlgResult::Ok;
    case QMessageBox::Yes:
        return DlgResult::Yes;
    case QMessageBox::No:
        return DlgResult::No;
    default:
        return DlgResult::Cancel;
    }
}

} // namespace tarvo

#include "platform/QtDialogs.h"

#include "session/Version.h"

#include <QFileDialog>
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

// "Tarvo Profil|*.pro" as Qt writes it: "Tarvo Profil (*.pro)".
QString QtFilter(std::string_view filter) {
    const auto bar = filter.find('|');
    if (bar == std::string_view::npos)
        return Q(filter);
    return Q(filter.substr(0, bar)) + " (" + Q(filter.substr(bar + 1)) + ")";
}

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

std::optional<std::string> QtDialogs::openFileName(const std::filesystem::path& folder,
                                                   std::string_view filter) {
    return Chosen(QFileDialog::getOpenFileName(parent_, {}, QString::fromStdString(folder.string()),
                                               QtFilter(filter)));
}

std::optional<std::string> QtDialogs::saveFileName(const std::filesystem::path& folder,
                                                   std::string_view filter,
                                                   std::string_view defaultSuffix) {
    QFileDialog dialog(parent_, {}, QString::fromStdString(folder.string()), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Q(defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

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

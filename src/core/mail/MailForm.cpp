/*
 * Drives the mail window: v_ is the view and d_ gives the profile, keyring, dialogs, clock and
 * sender. FormShow loads the settings from the profile ini and the password from the keyring or
 * from the session. FormActivate, when the window was opened from the Cabrillo export, fills in
 * the contest recipient, subject, body and log attachment. Send and Save first validate the boxes
 * through ComposeFromBoxes and then hand the message to d_.Sender, whose callbacks report
 * progress, replies and outcomes. attachments_ runs parallel to the view's attachment rows by
 * index. FormClose and FormDestroy write the settings back.
 */
#include "mail/MailForm.h"

#include "mail/DefaultRecipients.h"
#include "mail/MailAddress.h"
#include "mail/MailTexts.h"
#include "platform/IniFile.h"
#include "text/Text.h"

#include <algorithm>
#include <span>

namespace tarvo {

namespace {

constexpr std::string_view Section = "LogMail";
constexpr std::string_view AttachTitle = "Lägg till en bilaga";
constexpr std::string_view AttachFilter = "All files (*.*)|*.*";
constexpr std::string_view SaveTitle = "Spara som";
// Pairs of description and pattern, separated by '|'.
constexpr std::string_view SaveFilter = "Mail (*.eml)|*.eml|Text fil (*.txt)|*.txt";

// The text boxes of "LogMail", read and written alike, "Autentic" between the two rows;
// the password goes to the keyring.
struct BoxKey {
    MailField Field;
    std::string_view Key;
};
// WriteSettings writes the server keys, then "Autentic", then the recipient keys.
constexpr BoxKey ServerKeys[] = {
    {MailField::SMTPHostEdit, "Host"},       {MailField::SMTPPortEdit, "Port"},
    {MailField::FromAddressEdit, "Address"}, {MailField::FromNameEdit, "FromName"},
    {MailField::edUserName, "UserName"},
};
constexpr BoxKey RecipientKeys[] = {
    {MailField::ToEdit, "To"}, {MailField::CCEdit, "CC"}, {MailField::BCCEdit, "BCC"}};

// A checked box as sent: each address as a header carries it, a bare one in angle brackets.
std::string SentForm(std::string_view box) {
    std::string text;
    for (const TMailAddress& a : ParseAddresses(box, {}).Addresses)
        text += (text.empty() ? "" : ", ") + a.HeaderForm();
    return text;
}

} // namespace

// A value ParseInteger rejects, or one outside 1–65535 such as "0" or "70000", gives 25.
int SmtpPort(std::string_view text) {
    const std::optional<int> port = ParseInteger(text);
    return port && *port >= 1 && *port <= 65535 ? *port : 25;
}

void TMailForm::FormShow() {
    // Set before any early return, so FormDestroy still writes the settings after the warning.
    shown_ = true;
    const TIniFile ini(d_.Profiles.ProfilePath());
    if (!d_.Profiles.ProfileExists() || !ini.Readable()) {
        d_.Dlg.message("Kan ej hitta inställningarna för E-post! \r\nFyll i alla nödvändiga "
                       "uppgifter så sparas de i filen för framtida användning",
                       DlgKind::Warning, DlgButtons::Ok, "Fel vid läsning av e-post inställningar");
        return;
    }
    // Only keys present in the file overwrite a box; an absent key leaves the box as it was.
    for (const std::span<const BoxKey> keys :
         {std::span<const BoxKey>(ServerKeys), std::span<const BoxKey>(RecipientKeys)})
        for (const BoxKey& b : keys)
            if (ini.ValueExists(Section, b.Key))
                v_.setText(b.Field, ini.ReadString(Section, b.Key, ""));
    // A stored but empty port is shown as 25.
    if (ini.ValueExists(Section, "Port") && Trim(v_.text(MailField::SMTPPortEdit)).empty())
        v_.setText(MailField::SMTPPortEdit, "25");
    if (ini.ValueExists(Section, "Subject"))
        v_.setText(MailField::SubjectEdit, ini.ReadString(Section, "Subject", ""));
    if (ini.ValueExists(Section, "Autentic"))
        v_.setAutentChecked(ini.ReadBool(Section, "Autentic", false));
    v_.setAutInfoEnabled(v_.autentChecked());
    // readPassword_ keeps the loaded password so that WriteSettings writes the keyring only when
    // the box has changed.
    if (const auto password = d_.Secrets.Read(d_.Profiles.SecretKey())) {
        v_.setText(MailField::edPassword, *password);
        readPassword_ = *password;
    } else if (!d_.Station.edPsw.empty()) {
        // No keyring: the password typed this session.
        v_.setText(MailField::edPassword, d_.Station.edPsw);
        readPassword_ = d_.Station.edPsw;
    }
}

void TMailForm::FormActivate() {
    // Acts only when the window was opened from the Cabrillo export. Clearing the origin
    // afterwards stops later activations from refilling the boxes over the operator's edits.
    if (d_.Mail.MailOrigin != MailFromCabrillo)
        return;
    SetRecipientByContest();
    PrepareMessage();
    d_.Mail.MailOrigin.clear();
}

void TMailForm::SetRecipientByContest() {
    const std::string address =
        ContestRecipient(ReadDefaultRecipients(d_.AppFolder), d_.Kind, d_.Logg.IsNac28);
    if (!address.empty())
        v_.setText(MailField::ToEdit, address);
}

void TMailForm::PrepareMessage() {
    v_.setAttachRowVisible(true);
    v_.setText(MailField::SubjectEdit, "");
    v_.setMemo("");
    // The view rows and attachments_ are cleared together to keep their indices aligned.
    v_.clearAttachments();
    attachments_.clear();
    v_.clearStatus();
    v_.setProgress(0);

    const ContestKindCode kind = d_.Kind;
    std::filesystem::path attachment;
    // NAC attaches the log file with its extension changed to ".edi"; MT, Jultest, SAC and NRAU
    // attach the Cabrillo file; any other kind attaches nothing, and the name stays empty.
    if (kind == ckNAC)
        attachment = std::filesystem::path(d_.Logg.LogFileName).replace_extension(".edi");
    else if (kind == ckMT || kind == ckJultest || kind == ckSAC || kind == ckNRAU)
        attachment = d_.Logg.CabrilloFileName;
    const std::string name = attachment.filename().string();
    if (!attachment.empty()) {
        AddAttachment(attachment);
        // The subject is the file name up to its first dot, e.g. "contest.cbr" → "contest", or the
        // whole name when it has no dot.
        v_.setText(MailField::SubjectEdit, name.substr(0, name.find('.')));
    }

    v_.setMemo(MailBodyText(kind, name, d_.Station.edNamn, d_.Logg.OwnCall));
    v_.fitAttachRow();
}

void TMailForm::ShowWithText(std::string_view text) {
    v_.setMemo(text);
}

void TMailForm::AddAttachment(const std::filesystem::path& path) {
    v_.addAttachment(path.filename().string());
    // Appended in step with the view row, so a row index is also an index into attachments_.
    attachments_.push_back(path);
}

bool TMailForm::CheckAddressBox(MailField field, std::string_view caption) {
    const TAddressList list = ParseAddresses(v_.text(field), caption);
    if (list.Ok())
        return true;
    d_.Dlg.message(list.Error, DlgKind::Error, DlgButtons::Ok);
    v_.setFocus(field);
    return false;
}

bool TMailForm::ComposeFromBoxes(TMailMessage& message, TSmtpSettings& server) {
    // An empty "Till:" gets its own message even when CC or BCC hold addresses.
    if (ParseAddresses(v_.text(MailField::ToEdit), "Till:").Addresses.empty()) {
        d_.Dlg.message("Skriv mottagarens e-postadress i \"Till:\".", DlgKind::Error,
                       DlgButtons::Ok);
        v_.setFocus(MailField::ToEdit);
        return false;
    }
    if (Trim(v_.text(MailField::FromAddressEdit)).empty()) {
        d_.Dlg.message("Skriv din egen e-postadress i \"Från  Adress:\".", DlgKind::Error,
                       DlgButtons::Ok);
        v_.setFocus(MailField::FromAddressEdit);
        return false;
    }
    // The order decides which box is reported and focused first.
    if (!CheckAddressBox(MailField::ToEdit, "Till:") ||
        !CheckAddressBox(MailField::CCEdit, "CC:") ||
        !CheckAddressBox(MailField::BCCEdit, "BCC:") ||
        !CheckAddressBox(MailField::FromAddressEdit, "Från  Adress:"))
        return false;

    server.Host = Trim(v_.text(MailField::SMTPHostEdit));
    server.Port = SmtpPort(v_.text(MailField::SMTPPortEdit));
    server.Authenticate = v_.autentChecked();
    // The user name and password are taken only when authenticating; otherwise they keep their
    // defaults.
    if (server.Authenticate) {
        server.UserName = v_.text(MailField::edUserName);
        server.Password = v_.text(MailField::edPassword);
    }
    message.FromAddress = Trim(v_.text(MailField::FromAddressEdit));
    message.FromName = Trim(v_.text(MailField::FromNameEdit));
    message.To = SentForm(v_.text(MailField::ToEdit));
    message.Cc = SentForm(v_.text(MailField::CCEdit));
    message.Bcc = SentForm(v_.text(MailField::BCCEdit));
    message.Subject = v_.text(MailField::SubjectEdit);
    message.Body = v_.memo();
    message.Attachments = attachments_;
    return true;
}

void TMailForm::SendBtnClick() {
    TMailMessage message;
    TSmtpSettings server;
    // Ignored while a send is still running.
    if (d_.Sender.Busy() || !ComposeFromBoxes(message, server))
        return;
    // Reset so that this send's error can be reported.
    told_ = false;
    v_.setProgress(0);
    d_.Sender.Send(server, message, d_.Time.nowUtc());
    RefreshButtons();
}

void TMailForm::AbortBtnClick() {
    d_.Sender.Abort();
    RefreshButtons();
}

void TMailForm::SaveBtnClick() {
    TMailMessage message;
    TSmtpSettings server;
    if (!ComposeFromBoxes(message, server))
        return;
    // The dialog starts in the last attachment folder, with "eml" as the default extension.
    const auto file = d_.Dlg.saveFileName(attachFolder_, SaveFilter, "eml", SaveTitle);
    if (!file)
        return;
    // An empty text from Save counts as success.
    if (const std::string error = d_.Sender.Save(message, d_.Time.nowUtc(), *file); !error.empty())
        d_.Dlg.message(error, DlgKind::Error, DlgButtons::Ok);
}

void TMailForm::AttachBtnClick() {
    const std::vector<std::string> files =
        v_.chooseAttachments(attachFolder_, AttachTitle, AttachFilter);
    if (files.empty())
        return;
    // The folder of the first chosen file becomes the start of the next dialog.
    attachFolder_ = std::filesystem::path(files.front()).parent_path().string();
    for (const std::string& file : files)
        AddAttachment(file);
    v_.setAttachRowVisible(true);
    v_.fitAttachRow();
}

void TMailForm::OpenAttachment() {
    // Acts on the first selected row only; at() keeps a stale index from reading past
    // attachments_.
    if (const auto selected = v_.selectedAttachments(); !selected.empty())
        v_.openFile(attachments_.at(static_cast<std::size_t>(selected.front())).string());
}

void TMailForm::PrintAttachment() {
    if (const auto selected = v_.selectedAttachments(); !selected.empty())
        v_.printFile(attachments_.at(static_cast<std::size_t>(selected.front())).string());
}

void TMailForm::RemoveAttachments() {
    std::vector<int> selected = v_.selectedAttachments();
    // Removes from the highest index down, so each removal leaves the lower indices valid: rows 1
    // and 3 go as 3, then 1.
    std::sort(selected.rbegin(), selected.rend());
    for (const int index : selected) {
        v_.removeAttachment(index);
        attachments_.erase(attachments_.begin() + index);
    }
    if (attachments_.empty())
        v_.setAttachRowVisible(false);
    AttachmentSelectionChanged();
}

void TMailForm::AttachmentSelectionChanged() {
    v_.setAttachmentItemsEnabled(!v_.selectedAttachments().empty());
}

void TMailForm::cbxAutentClick() {
    v_.setAutInfoEnabled(v_.autentChecked());
}

void TMailForm::PanelAutInfoClick() {
    autInfoShown_ = !autInfoShown_;
    v_.setAutInfoShown(autInfoShown_);
}

void TMailForm::RefreshButtons() {
    v_.setBusy(d_.Sender.Busy());
}

void TMailForm::OnProgress(int percent) {
    v_.setProgress(percent);
}

void TMailForm::OnResponse(const std::string& reply) {
    v_.addStatus(reply);
}

void TMailForm::OnSmtpError(const std::string& reply) {
    Told();
    // OnError adds its reason only while told_ is false, so the handlers that report their own
    // fault call Told first.
    v_.addStatus("FEL: " + reply);
}

std::string TMailForm::SuccessText() const {
    return MailSuccessText(d_.Kind, d_.Logg.IsNac28);
}

void TMailForm::OnSuccess() {
    RefreshButtons();
    v_.setProgress(0);
    // The success text depends on the contest kind and on the NAC28 flag.
    d_.Dlg.message(SuccessText(), DlgKind::Information, DlgButtons::Ok);
}

void TMailForm::OnAborted() {
    Told();
    RefreshButtons();
    d_.Dlg.message("Meddelandet avbrutet!", DlgKind::Error, DlgButtons::Ok);
}

void TMailForm::OnError(const std::string& reason) {
    RefreshButtons();
    if (!told_ && !reason.empty())
        v_.addStatus("FEL: " + reason);
    // Cleared here so that the next send starts unreported.
    told_ = false;
}

void TMailForm::OnAttachmentFailed(const std::filesystem::path& file) {
    Told();
    v_.addStatus("FEL: " + file.string());
    d_.Dlg.message("Ett fel uppstod! Bilagan kan ej infogas!", DlgKind::Information,
                   DlgButtons::Ok);
}

void TMailForm::OnConnectionLost() {
    Told();
    d_.Dlg.message("Förbindelsen bruten!", DlgKind::Information, DlgButtons::Ok);
}

void TMailForm::OnHostUnreachable() {
    Told();
    d_.Dlg.message("Angiven SMTP server kan ej kontaktas.\r\n\nKontrollera din "
                   "Internetanslutning\r\neller välj annan SMTP-värd eller/och port.",
                   DlgKind::Error, DlgButtons::Ok, "Serverfel!");
    v_.setFocus(MailField::SMTPHostEdit);
}

void TMailForm::FormClose() {
    v_.setMemo("");
    v_.clearStatus();
    v_.clearAttachments();
    attachments_.clear();
    // These boxes are emptied before WriteSettings, so "To", "CC" and "BCC" are saved empty.
    for (const MailField f :
         {MailField::SubjectEdit, MailField::BCCEdit, MailField::CCEdit, MailField::ToEdit})
        v_.setText(f, "");
    WriteSettings();
}

void TMailForm::FormDestroy() {
    // Skipped when the window was never shown, since the view would then hold no loaded settings
    // to save.
    if (shown_)
        WriteSettings();
}

bool TMailForm::WriteSettings() {
    // Without a profile, nothing is written, not even the placement or the password.
    if (!d_.Profiles.ProfileExists())
        return false;
    TIniFile ini(d_.Profiles.ProfilePath());
    const MailPlacement at = v_.placement();
    ini.WriteInteger("Placement", "Top", at.Top);
    ini.WriteInteger("Placement", "Left", at.Left);
    ini.WriteInteger("Placement", "Width", at.Width);
    ini.WriteInteger("Placement", "Height", at.Height);
    for (const BoxKey& b : ServerKeys)
        ini.WriteString(Section, b.Key, v_.text(b.Field));
    ini.WriteBool(Section, "Autentic", v_.autentChecked());
    for (const BoxKey& b : RecipientKeys)
        ini.WriteString(Section, b.Key, v_.text(b.Field));
    // An old scrambled password must not outlive the keyring entry.
    ini.DeleteKey(Section, "Password");

    const std::string password = v_.text(MailField::edPassword);
    // The keyring is written only on a change. The password is also kept in d_.Station.edPsw,
    // which FormShow falls back on when the keyring gives nothing.
    if (password != readPassword_) {
        d_.Secrets.Write(d_.Profiles.SecretKey(), password);
        d_.Station.edPsw = password;
        readPassword_ = password;
    }
    // An empty result from UpdateFile means the file was written; anything else shows the error
    // and returns false.
    if (ini.UpdateFile().empty())
        return true;
    d_.Dlg.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
    return false;
}

} // namespace tarvo

#pragma once

#include "mail/MailSender.h"
#include "mail/MailView.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "settings/ProfileStore.h"
#include "settings/SecretStore.h"
#include "settings/TStationSettings.h"
#include "state/ContestKind.h"
#include "state/TLogg.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

// Who asked for a mail: "frmCabrillo" from the editor's mail button until the window has
// prepared the message, else empty.
struct TMail {
    std::string MailOrigin;
};

inline constexpr std::string_view MailFromCabrillo = "frmCabrillo";

// "Tarvo E-post 1.00": the message, its settings from the profile and the sender's events.
class TMailForm {
public:
    struct Deps {
        TMail& Mail;
        const TLogg& Logg;
        const ContestKindCode& Kind;
        TStationSettings& Station;
        const TProfileStore& Profiles;
        SecretStore& Secrets;
        MailSender& Sender;
        Dialogs& Dlg;
        const Clock& Time;
        std::filesystem::path AppFolder;
    };

    TMailForm(Deps deps, MailView& view) : d_(std::move(deps)), v_(view) {}

    // The window shown: the "LogMail" keys into the boxes.
    void FormShow();
    // The window activated: prepares the message the editor asked for, once.
    void FormActivate();
    // The window closed: the boxes emptied, then the settings written.
    void FormClose();
    // At program exit: the settings once more, when the window has held them.
    void FormDestroy();
    // The summary sheet in place of the message text, nothing prepared.
    void ShowWithText(std::string_view text);

    void PrepareMessage();
    void SendBtnClick();
    void AbortBtnClick();
    void SaveBtnClick();
    void AttachBtnClick();
    void OpenAttachment();
    void PrintAttachment();
    void RemoveAttachments();
    void AttachmentSelectionChanged();
    void cbxAutentClick();
    void PanelAutInfoClick();

    // The sender's events, on the window's thread.
    void OnProgress(int percent);
    void OnResponse(const std::string& reply);
    void OnSmtpError(const std::string& reply);
    void OnSuccess();
    void OnAborted();
    void OnError(const std::string& reason);
    void OnAttachmentFailed(const std::filesystem::path& file);
    void OnConnectionLost();
    void OnHostUnreachable();

    const std::vector<std::filesystem::path>& Attachments() const { return attachments_; }

private:
    void SetRecipientByContest();
    void AddAttachment(const std::filesystem::path& path);
    std::string SuccessText() const;
    // The boxes as the sender takes them; false (after telling why) when an address is none.
    bool ComposeFromBoxes(TMailMessage& message, TSmtpSettings& server);
    bool CheckAddressBox(MailField field, std::string_view caption);
    void RefreshButtons();
    bool WriteSettings();
    // A failure that has told the operator itself needs no "FEL: " line of its own.
    void Told() { told_ = true; }

    Deps d_;
    MailView& v_;
    std::vector<std::filesystem::path> attachments_;
    std::string attachFolder_;
    std::string readPassword_;
    bool autInfoShown_ = false;
    // Boxes never filled from the profile must not overwrite it.
    bool shown_ = false;
    bool told_ = false;
};

// The port box as a number: 25 when it is none or outside 1–65535.
int SmtpPort(std::string_view text);

} // namespace tarvo

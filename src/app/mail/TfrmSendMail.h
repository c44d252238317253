#pragma once

#include "mail/MailForm.h"
#include "mail/SendMail.h"

#include <QDialog>

#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tarvo {

// "Tarvo E-post 1.00": the log by e-mail. Created at start-up and hidden; the editor's mail
// button shows it modally, prepared; the menu shows it as it stands.
class TfrmSendMail : public QDialog, public MailView {
    Q_OBJECT
public:
    // The form's needs but the mail record, the view and the sender, which the window owns.
    struct Deps {
        const TLogg& Logg;
        const ContestKindCode& Kind;
        TStationSettings& Station;
        const TProfileStore& Profiles;
        SecretStore& Secrets;
        Dialogs& Dlg;
        const Clock& Time;
        std::filesystem::path AppFolder;
    };

    explicit TfrmSendMail(Deps deps, QWidget* parent = nullptr);
    // Writes the settings once more.
    ~TfrmSendMail() override;

    // "Skicka Mail" in the editor: prepared, shown modally.
    void OpenFromEditor();
    // "e-post mottagare ": shown with its current contents.
    void OpenFromMenu();
    // The summary sheet: shown unprepared, the text in place of the message.
    void OpenWithText(std::string_view text);

    TMail& mail() { return mail_; }
    TMailForm& form() { return *form_; }
    QLineEdit* box(MailField field) const { return boxes_.at(field); }
    QPlainTextEdit* memoEdit() const { return Memo1; }
    QListWidget* statusList() const { return StatusList; }
    QListWidget* attachView() const { return AttachView; }
    QPushButton* sendButton() const { return SendBtn; }
    QPushButton* abortButton() const { return AbortBtn; }

    // MailView
    std::string text(MailField field) const override;
    void setText(MailField field, std::string_view text) override;
    void setFocus(MailField field) override;
    bool autentChecked() const override;
    void setAutentChecked(bool on) override;
    void setAutInfoEnabled(bool on) override;
    void setAutInfoShown(bool shown) override;
    std::string memo() const override;
    void setMemo(std::string_view text) override;
    void setAttachRowVisible(bool visible) override;
    void addAttachment(std::string_view name) override;
    void removeAttachment(int index) override;
    void clearAttachments() override;
    std::vector<int> selectedAttachments() const override;
    void fitAttachRow() override;
    void setAttachmentItemsEnabled(bool on) override;
    void addStatus(std::string_view line) override;
    void clearStatus() override;
    void setProgress(int percent) override;
    void setBusy(bool busy) override;
    std::vector<std::string> chooseAttachments(const std::string& folder, std::string_view title,
                                               std::string_view filter) override;
    void openFile(const std::string& path) override;
    void printFile(const std::string& path) override;
    MailPlacement placement() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void BuildToolBar();
    void BuildBoxes();
    void BuildAttachRow();
    void ConnectSender();

    TMail mail_;
    std::unique_ptr<TSendMail> sendMail_;
    std::unique_ptr<SendMailSender> sender_;
    std::unique_ptr<TMailForm> form_;

    QWidget* toolBar_ = nullptr;
    QWidget* autInfoRow_ = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* AbortBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* AttachBtn = nullptr;
    QCheckBox* cbxAutent = nullptr;
    QPushButton* PanelAutInfo = nullptr;
    std::map<MailField, QLineEdit*> boxes_;
    QWidget* attachRow_ = nullptr;
    QListWidget* AttachView = nullptr;
    QAction* openItem_ = nullptr;
    QAction* printItem_ = nullptr;
    QAction* removeItem_ = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* StatusList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace tarvo

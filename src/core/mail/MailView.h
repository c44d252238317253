#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The mail window's boxes.
enum class MailField {
    ToEdit,
    CCEdit,
    BCCEdit,
    FromAddressEdit,
    FromNameEdit,
    SMTPHostEdit,
    SMTPPortEdit,
    SubjectEdit,
    edUserName,
    edPassword,
};

// Where the window stands, for "Placement".
struct MailPlacement {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

// What the mail logic reads and writes in its window.
class MailView {
public:
    virtual ~MailView() = default;

    virtual std::string text(MailField field) const = 0;
    virtual void setText(MailField field, std::string_view text) = 0;
    virtual void setFocus(MailField field) = 0;

    // "Mailserver kräver autentisering" and the button that shows the second row.
    virtual bool autentChecked() const = 0;
    virtual void setAutentChecked(bool on) = 0;
    virtual void setAutInfoEnabled(bool on) = 0;
    // The second tool-bar row shown ("Göm", button down) or hidden ("Visa info").
    virtual void setAutInfoShown(bool shown) = 0;

    // `Memo1`, lines separated by "\r\n".
    virtual std::string memo() const = 0;
    virtual void setMemo(std::string_view text) = 0;

    // " Bilaga:" and `AttachView`; the row grows while its list needs a scroll bar.
    virtual void setAttachRowVisible(bool visible) = 0;
    virtual void addAttachment(std::string_view name) = 0;
    virtual void removeAttachment(int index) = 0;
    virtual void clearAttachments() = 0;
    virtual std::vector<int> selectedAttachments() const = 0;
    virtual void fitAttachRow() = 0;
    // "&Öppna", "&Skriv ut...", "&Tag bort".
    virtual void setAttachmentItemsEnabled(bool on) = 0;

    virtual void addStatus(std::string_view line) = 0; // and scroll to it
    virtual void clearStatus() = 0;
    virtual void setProgress(int percent) = 0;
    // Send and Abort: one enabled, the other not.
    virtual void setBusy(bool busy) = 0;

    // "Lägg till en bilaga": several existing files, or none when cancelled.
    virtual std::vector<std::string> chooseAttachments(const std::string& folder,
                                                       std::string_view title,
                                                       std::string_view filter) = 0;
    // The desktop's handler for the file, or the print system.
    virtual void openFile(const std::string& path) = 0;
    virtual void printFile(const std::string& path) = 0;

    virtual MailPlacement placement() const = 0;
};

} // namespace tarvo

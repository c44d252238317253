/*
 * Separates the mail window from its SMTP client. MailSender is the interface the window calls to
 * send, abort, check for a running send and save. SendMailSender forwards each call unchanged to a
 * TSendMail held by reference, which must outlive it.
 */
#pragma once

#include "mail/SendMail.h"

namespace tarvo {

// What the mail window asks of its SMTP client; the program passes `TSendMail`.
class MailSender {
public:
    virtual ~MailSender() = default;
    virtual bool Send(const TSmtpSettings& server, const TMailMessage& message,
                      std::chrono::system_clock::time_point now) = 0;
    virtual void Abort() = 0;
    virtual bool Busy() const = 0;
    virtual std::string Save(const TMailMessage& message, std::chrono::system_clock::time_point now,
                             const std::filesystem::path& file) = 0;
};

// `TSendMail` as the window's sender.
class SendMailSender final : public MailSender {
public:
    explicit SendMailSender(TSendMail& mail) : mail_(mail) {}
    bool Send(const TSmtpSettings& server, const TMailMessage& message,
              std::chrono::system_clock::time_point now) override {
        return mail_.Send(server, message, now);
    }
    void Abort() override { mail_.Abort(); }
    bool Busy() const override { return mail_.Busy(); }
    std::string Save(const TMailMessage& message, std::chrono::system_clock::time_point now,
                     const std::filesystem::path& file) override {
        return mail_.Save(message, now, file);
    }

private:
    // Not owned, and the wrapper keeps no state of its own.
    TSendMail& mail_;
};

} // namespace tarvo

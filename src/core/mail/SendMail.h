#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// A message as the mail window holds it.
struct TMailMessage {
    std::string FromAddress;
    std::string FromName;
    // As typed: several addresses separated by "," or ";", each bare or "Name <address>".
    std::string To;
    std::string Cc;
    std::string Bcc; // in the envelope only, never in a header
    std::string Subject;
    std::string Body; // lines separated by CR LF or LF
    std::vector<std::filesystem::path> Attachments;
};

// How to reach the server.
struct TSmtpSettings {
    std::string Host;
    int Port = 25; // 465 is TLS from the first byte; otherwise STARTTLS whenever offered
    bool Authenticate = false;
    std::string UserName;
    std::string Password;
    std::filesystem::path
        CaFile; // PEM certificates trusted instead of the system's; empty: the system's
    std::chrono::seconds Timeout{30};
};

// The SMTP client: composes the message once (the same bytes for Send and Save) and sends
// it on a worker thread of its own. Every event is delivered through `post`, which runs a
// function on the owner's thread; none comes after the object is gone.
class TSendMail {
public:
    struct TEvents {
        std::function<void(int percent)> OnProgress;
        // Each reply of the server, with its code ("250 2.0.0 Ok").
        std::function<void(const std::string& reply)> OnResponse;
        // A reply that refused the message, with its code.
        std::function<void(const std::string& reply)> OnSmtpError;
        std::function<void()> OnSuccess;
        std::function<void()> OnAborted;
        // Any failure, after its own event: the reason, in Swedish (TLS, certificate,
        // timeout, no password, a refused reply ...).
        std::function<void(const std::string& reason)> OnError;
        std::function<void(const std::filesystem::path& file)> OnAttachmentFailed;
        std::function<void()> OnConnectionLost;
        // No connection or no greeting.
        std::function<void()> OnHostUnreachable;
    };
    using Post = std::function<void(std::function<void()>)>;

    explicit TSendMail(Post post);
    // Aborts a send under way and waits for its thread.
    ~TSendMail();
    TSendMail(const TSendMail&) = delete;
    TSendMail& operator=(const TSendMail&) = delete;

    void SetEvents(TEvents events);
    // Composes the message dated `now` and starts sending it; false (and no event) while a
    // send is under way. A message that cannot be composed (an attachment missing, an
    // address refused) ends at once with its events.
    bool Send(const TSmtpSettings& server, const TMailMessage& message,
              std::chrono::system_clock::time_point now);
    // Ends a send under way within a second, even against a silent server: OnAborted.
    void Abort();
    bool Busy() const;
    // Writes the message as Send would send it; empty on success, else why (Swedish).
    std::string Save(const TMailMessage& message, std::chrono::system_clock::time_point now,
                     const std::filesystem::path& file);

private:
    struct TWorker;
    Post post_;
    TEvents events_;
    std::shared_ptr<TWorker> worker_;
};

} // namespace tarvo

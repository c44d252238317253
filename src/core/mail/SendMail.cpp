/*
 * Sends a composed mail over SMTP with libcurl on a worker thread, or writes it to a file. Send
 * checks the message and settings on the caller's thread, then starts one thread that drives a
 * libcurl multi handle. The callbacks below fill a TTransfer with replies, progress and the
 * socket. Every outcome reaches the owner as a TEvents call posted through post_. TWorker is
 * shared by the object and its thread: it holds the Busy and Abort flags and the multi handle,
 * which Abort wakes under the mutex.
 */
#include "mail/SendMail.h"

#include "mail/MailComposer.h"
#include "platform/DurableFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace tarvo {
namespace {

constexpr int SmtpsPort = 465;
// How long the worker waits on its sockets before it looks at the abort flag again; Abort
// also wakes it at once.
constexpr int PollMilliseconds = 100;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string ServerUrl(const TSmtpSettings& server) {
    const int port = server.Port >= 1 && server.Port <= 65535 ? server.Port : 25;
    const bool literal6 = server.Host.find(':') != std::string::npos;
    const std::string host = literal6 ? "[" + server.Host + "]" : server.Host;
    return (port == SmtpsPort ? "smtps://" : "smtp://") + host + ":" + std::to_string(port);
}

// What the transfer saw, read by libcurl's callbacks on the worker's thread.
struct TTransfer {
    const std::string* Data = nullptr;
    std::size_t Sent = 0;
    int Percent = -1;
    std::vector<std::string> Replies;
    std::string Partial;
    std::function<void(std::string)> OnReply;
    std::function<void(int)> OnPercent;
    const std::atomic<bool>* Abort = nullptr;
    // Kept so an aborted send can shut the connection down. It is CURL_SOCKET_BAD when no socket
    // is open.
    curl_socket_t Socket = CURL_SOCKET_BAD;
};

int KeepSocket(void* user, curl_socket_t socket, curlsocktype) {
    static_cast<TTransfer*>(user)->Socket = socket;
    return CURL_SOCKOPT_OK;
}

// Forgets the socket when libcurl closes it, so the shutdown after an abort never hits a closed
// descriptor whose number may have been reused.
int CloseSocket(void* user, curl_socket_t socket) {
    auto& t = *static_cast<TTransfer*>(user);
    if (t.Socket == socket)
        t.Socket = CURL_SOCKET_BAD;
    return close(socket);
}

// Hands libcurl the next slice of the composed mail, at most the buffer's size. Once Sent reaches
// the end it returns 0, which ends the upload.
std::size_t ReadData(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<TTransfer*>(user);
    const std::size_t n = std::min(size * count, t.Data->size() - t.Sent);
    std::copy_n(t.Data->data() + t.Sent, n, buffer);
    t.Sent += n;
    return n;
}

// Uses only the upload totals. Returning 1 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, so
// the abort flag takes effect even without a wakeup. A percent is posted only when it changes: 512
// of 2048 bytes gives 25, and later calls still at 25 post nothing.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now) {
    auto& t = *static_cast<TTransfer*>(user);
    if (*t.Abort)
        return 1;
    if (total > 0) {
        const int percent = static_cast<int>(now * 100 / total);
        if (percent != t.Percent) {
            t.Percent = percent;
            t.OnPercent(percent);
        }
    }
    return 0;
}

// The server's replies arrive here as incoming header data, one or more lines at a time.
int Debug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto& t = *static_cast<TTransfer*>(user);
    t.Partial.append(data, size);
    // A reply may arrive split across calls. Each complete line is cut at its newline and loses
    // its CR, and the rest waits in Partial for its newline.
    for (auto end = t.Partial.find('\n'); end != std::string::npos; end = t.Partial.find('\n')) {
        std::string line = t.Partial.substr(0, end);
        t.Partial.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        t.Replies.push_back(line);
        t.OnReply(line);
    }
    return 0;
}

// True for a 4xx or 5xx reply code. For example "550 …" counts as a refusal, while "250 OK" and
// anything shorter than three characters do not.
bool Refusing(const std::string& reply) {
    return reply.size() >= 3 && (reply[0] == '4' || reply[0] == '5') &&
           std::isdigit(static_cast<unsigned char>(reply[1])) &&
           std::isdigit(static_cast<unsigned char>(reply[2]));
}

// CURLE_PEER_FAILED_VERIFICATION is tested in Send before this list and gets its own message.
bool TlsFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
}

} // namespace

struct TSendMail::TWorker {
    std::thread Thread;
    std::atomic<bool> Busy{false};
    std::atomic<bool> Abort{false};
    std::mutex Mutex; // guards Multi, which Abort wakes
    CURLM* Multi = nullptr;
};

TSendMail::TSendMail(Post post) : post_(std::move(post)), worker_(std::make_shared<TWorker>()) {
    InitCurlOnce();
}

// Aborts before joining, so destruction does not wait for a send to run to its end.
TSendMail::~TSendMail() {
    Abort();
    if (worker_->Thread.joinable())
        worker_->Thread.join();
}

void TSendMail::SetEvents(TEvents events) {
    events_ = std::move(events);
}

bool TSendMail::Busy() const {
    return worker_->Busy;
}

// The flag is set first, so a worker between polls sees it, and the wakeup cuts short a poll in
// progress. With no transfer running, only the flag changes, and Send clears it again.
void TSendMail::Abort() {
    worker_->Abort = true;
    std::lock_guard lock(worker_->Mutex);
    if (worker_->Multi)
        curl_multi_wakeup(worker_->Multi);
}

// Composes exactly as Send does but writes to the file on the caller's thread. A compose failure
// returns its error text; otherwise the result of WriteFileDurably is returned.
std::string TSendMail::Save(const TMailMessage& message, std::chrono::system_clock::time_point now,
                            const std::filesystem::path& file) {
    const auto mail = ComposeMail(message, now);
    if (!mail.Ok())
        return mail.Error;
    return WriteFileDurably(file, mail.Data);
}

// Returns false only when a send is already running. Every other outcome, early failures included,
// returns true and is reported through posted events.
bool TSendMail::Send(const TSmtpSettings& server, const TMailMessage& message,
                     std::chrono::system_clock::time_point now) {
    if (Busy())
        return false;
    // A finished thread must be joined before the member is assigned again, because assigning to a
    // joinable std::thread terminates the program.
    if (worker_->Thread.joinable())
        worker_->Thread.join();

    // Events reach the owner's thread only while this object lives: the destructor joins
    // the thread and then drops the worker the posted calls look for.
    std::weak_ptr<TWorker> alive = worker_;
    auto emit = [this, alive](std::function<void(const TEvents&)> event) {
        post_([this, alive, event = std::move(event)] {
            if (alive.lock())
                event(events_);
        });
    };
    auto fail = [emit](std::string reason) {
        emit([reason](const TEvents& e) {
            if (e.OnError)
                e.OnError(reason);
        });
    };

    // These checks run on the caller's thread in order: composing, then the password when a login
    // is required, then the host. A failed attachment posts OnAttachmentFailed before OnError.
    auto mail = ComposeMail(message, now);
    if (!mail.Ok()) {
        if (!mail.FailedAttachment.empty())
            emit([file = mail.FailedAttachment](const TEvents& e) {
                if (e.OnAttachmentFailed)
                    e.OnAttachmentFailed(file);
            });
        fail(mail.Error);
        return true;
    }
    if (server.Authenticate && server.Password.empty()) {
        fail("Inget lösenord: servern kräver inloggning.");
        return true;
    }
    if (server.Host.empty()) {
        fail("Ingen SMTP-värd angiven.");
        return true;
    }

    // Both flags are set before the thread starts, so Busy() is true at once and a second Send is
    // refused. Clearing Abort drops a request left over from an earlier send.
    worker_->Abort = false;
    worker_->Busy = true;
    worker_->Thread = std::thread([worker = worker_, server, mail = std::move(mail), emit, fail] {
        TTransfer t;
        t.Data = &mail.Data;
        t.Abort = &worker->Abort;
        t.OnReply = [emit](std::string reply) {
            emit([reply](const TEvents& e) {
                if (e.OnResponse)
                    e.OnResponse(reply);
            });
        };
        t.OnPercent = [emit](int percent) {
            emit([percent](const TEvents& e) {
                if (e.OnProgress)
                    e.OnProgress(percent);
            });
        };

        CURL* easy = curl_easy_init();
        char error[CURL_ERROR_SIZE] = "";
        curl_slist* recipients = nullptr;
        for (const auto& r : mail.Recipients)
            recipients = curl_slist_append(recipients, ("<" + r + ">").c_str());
        // At least one second, so a Timeout of 0 or less becomes 1. The same value bounds the
        // connect, the wait for each server reply and any stretch slower than 1 byte per second.
        const auto seconds = static_cast<long>(std::max<std::int64_t>(1, server.Timeout.count()));

        curl_easy_setopt(easy, CURLOPT_URL, ServerUrl(server).c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_MAIL_FROM, ("<" + mail.EnvelopeFrom + ">").c_str());
        curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadData);
        curl_easy_setopt(easy, CURLOPT_READDATA, &t);
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.Data.size()));
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
        // Verbose mode is what makes libcurl call Debug, and that is how the server's replies are
        // collected.
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, Debug);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &t);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, KeepSocket);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &t);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &t);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!server.CaFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, server.CaFile.c_str());
        // A password never travels in clear: with a login, TLS or nothing.
        curl_easy_setopt(easy, CURLOPT_USE_SSL,
                         server.Authenticate ? long{CURLUSESSL_ALL} : long{CURLUSESSL_TRY});
        if (server.Authenticate) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, server.UserName.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, server.Password.c_str());
        }

        // A multi handle is used so that curl_multi_poll can be woken by Abort; the handle is
        // published under the mutex for that purpose.
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, easy);
        {
            std::lock_guard lock(worker->Mutex);
            worker->Multi = multi;
        }
        int running = 1;
        while (running && !worker->Abort) {
            curl_multi_perform(multi, &running);
            if (running)
                curl_multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
        }
        // Remains CURLE_ABORTED_BY_CALLBACK when the loop was left by an abort before libcurl
        // reported DONE.
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        int queued = 0;
        while (const CURLMsg* m = curl_multi_info_read(multi, &queued))
            if (m->msg == CURLMSG_DONE)
                code = m->data.result;
        {
            std::lock_guard lock(worker->Mutex);
            worker->Multi = nullptr;
        }
        // Cleaning up says QUIT and waits for the reply; an aborted send must not wait.
        if (worker->Abort && t.Socket != CURL_SOCKET_BAD)
            shutdown(t.Socket, SHUT_RDWR);
        curl_multi_remove_handle(multi, easy);
        curl_multi_cleanup(multi);
        curl_easy_cleanup(easy);
        curl_slist_free_all(recipients);

        // An abort that arrives after the transfer has already succeeded still counts as success.
        const bool aborted = worker->Abort && code != CURLE_OK;
        // The refusal, not the QUIT's reply that may follow it.
        const auto refusal = std::find_if(t.Replies.rbegin(), t.Replies.rend(), Refusing);
        const std::string last = refusal == t.Replies.rend() ? std::string() : *refusal;
        const std::string detail = error[0] ? std::string(": ") + error : std::string();
        // Cleared before the events are posted, so a handler of the result can start the next
        // Send, which first joins this thread.
        worker->Busy = false;

        // The outcome is picked in this order: abort, success, a 4xx/5xx reply (OnSmtpError, then
        // OnError), then the TLS cases. After those come no reply at all (host unreachable),
        // timeout, and anything else as a lost connection. For example, a timeout after the
        // greeting gets the timeout message, but one before any reply is reported as unreachable.
        if (aborted) {
            emit([](const TEvents& e) {
                if (e.OnAborted)
                    e.OnAborted();
            });
        } else if (code == CURLE_OK) {
            emit([](const TEvents& e) {
                if (e.OnSuccess)
                    e.OnSuccess();
            });
        } else if (!last.empty()) {
            emit([last](const TEvents& e) {
                if (e.OnSmtpError)
                    e.OnSmtpError(last);
            });
            fail("Servern vägrade: " + last);
        } else if (code == CURLE_USE_SSL_FAILED) {
            fail("Servern erbjuder ingen TLS (STARTTLS): lösenordet skickas inte okrypterat.");
        } else if (code == CURLE_PEER_FAILED_VERIFICATION) {
            fail("Serverns certifikat kunde inte verifieras" + detail);
        } else if (TlsFailure(code)) {
            fail("TLS kunde inte upprättas" + detail);
        } else if (t.Replies.empty()) {
            emit([](const TEvents& e) {
                if (e.OnHostUnreachable)
                    e.OnHostUnreachable();
            });
            fail("Angiven SMTP server kan ej kontaktas" + detail);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            fail("Servern svarade inte inom " + std::to_string(seconds) + " s.");
        } else {
            emit([](const TEvents& e) {
                if (e.OnConnectionLost)
                    e.OnConnectionLost();
            });
            fail("Förbindelsen bruten" + detail);
        }
    });
    return true;
}

} // namespace tarvo

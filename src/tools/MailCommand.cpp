#include "tools/MailCommand.h"

#include "logstore/LogFile.h"
#include "logstore/LogRecognition.h"
#include "logstore/MemTable.h"
#include "mail/DefaultRecipients.h"
#include "mail/MailTexts.h"
#include "mail/SendMail.h"
#include "platform/IniFile.h"
#include "settings/TStationSettings.h"
#include "state/TLogg.h"
#include "text/Text.h"
#include "tools/CurrentProfile.h"
#include "tools/ExportCommand.h"
#include "tools/Recount.h"

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>

namespace tarvo::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MailUsage =
    R"(Användning: tarvo-cli mail LOGG.bin [--profile NAMN] [--to ADRESS] [--cc ADRESS]
         [--bcc ADRESS] [--attach FIL]... [--cacert FIL] [--password-stdin]
         [--timeout SEKUNDER] [--save FIL.eml] [-v]

Skickar loggen som redigerarens "Skicka Mail" gör, utan fönster. Loggen öppnas som
programmet öppnar den (tävlingen ur raderna, annars ur namnet) och LOGG.edi (NAC)
eller LOGG.log bredvid den bifogas; filen skrivs först som "tarvo-cli export" skriver
den när den saknas eller är äldre än LOGG.bin. Portabeltestet har inget loggformat.

Server, port, avsändare, användarnamn och autentisering kommer ur profilens
"LogMail" (utan --profile den aktuella profilen), mottagaren ur IniFiles/logmail.ini
efter tävlingen (SAC och NRAU kräver --to), CC och BCC ur profilen.

  --to, --cc, --bcc ADRESS  ersätter rutans adresser (flera åtskilda av "," eller ";")
  --attach FIL              bifogar ännu en fil (får anges flera gånger)
  --cacert FIL              litar på PEM-certifikaten i FIL i stället för systemets
  --password-stdin          lösenordet är första raden på standard in; annars
                            miljövariabeln TARVO_SMTP_PASSWORD
  --timeout SEKUNDER        väntetid för anslutning och varje svar (30)
  --save FIL.eml            skriver meddelandet till filen och skickar ingenting
  -v                        skriver varje svar från servern på standard fel

Slutkod 0 när servern har tagit emot meddelandet, 1 vid fel, 2 för en felaktig
kommandorad.
)";

constexpr std::string_view Unreachable =
    "Angiven SMTP server kan ej kontaktas.\nKontrollera din Internetanslutning\neller välj "
    "annan SMTP-värd eller/och port.";

struct TOptions {
    std::string Log;
    std::optional<std::string> Profile, To, Cc, Bcc, CaCert, Save;
    std::vector<fs::path> Attach;
    bool PasswordStdin = false;
    bool Verbose = false;
    std::chrono::seconds Timeout{30};
};

std::optional<TOptions> ParseOptions(int argc, char* argv[]) {
    TOptions o;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        std::optional<std::string>* value = a == "--profile"  ? &o.Profile
                                            : a == "--to"     ? &o.To
                                            : a == "--cc"     ? &o.Cc
                                            : a == "--bcc"    ? &o.Bcc
                                            : a == "--cacert" ? &o.CaCert
                                            : a == "--save"   ? &o.Save
                                                              : nullptr;
        if (value != nullptr && hasValue) {
            *value = argv[++i];
        } else if (a == "--attach" && hasValue) {
            o.Attach.emplace_back(argv[++i]);
        } else if (a == "--timeout" && hasValue) {
            const std::string_view t = argv[++i];
            int seconds = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds);
            if (ec != std::errc() || end != t.data() + t.size() || seconds < 1)
                return std::nullopt;
            o.Timeout = std::chrono::seconds(seconds);
        } else if (a == "--password-stdin") {
            o.PasswordStdin = true;
        } else if (a == "-v") {
            o.Verbose = true;
        } else if (o.Log.empty() && !a.starts_with("-")) {
            o.Log = std::string(a);
        } else {
            return std::nullopt;
        }
    }
    if (o.Log.empty())
        return std::nullopt;
    return o;
}

int Fail(const std::string& text) {
    std::cerr << text << "\n";
    return 1;
}

struct TContest {
    std::optional<ContestKindCode> Kind;
    bool Nac28 = false;
};

// The contest the rows name, else the one the file name names, as opening the log finds it.
TContest LogContest(const TMemTable& log, const std::string& path) {
    const TRecognition found = RecogniseContest(log);
    if (found.Kind)
        return {found.Kind, found.Winner.starts_with("NAC28")};
    const std::string name = ContestFromFileName(path).Contest;
    constexpr std::pair<std::string_view, ContestKindCode> byName[] = {
        {"NRAU", ckNRAU}, {"NAC", ckNAC}, {"SAC", ckSAC}, {"MT", ckMT}, {"JT", ckJultest}};
    for (const auto& [text, kind] : byName)
        if (!name.empty() && name.find(text) != std::string::npos)
            return {kind, name.starts_with("NAC28")};
    return {};
}

// The success box's text as a terminal shows it: LF line ends.
std::string SuccessText(const TContest& c) {
    std::string text = MailSuccessText(*c.Kind, c.Nac28);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// The log's file beside it, written from the log when it is missing or older.
std::optional<fs::path> LogAttachment(const char* self, const TOptions& o, const TContest& c) {
    const bool nac = *c.Kind == ckNAC;
    const fs::path file = fs::path(o.Log).replace_extension(nac ? ".edi" : ".log");
    std::error_code ec;
    const bool current =
        fs::exists(file, ec) && fs::last_write_time(file, ec) >= fs::last_write_time(o.Log, ec);
    if (!current &&
        ExportCommand(self, nac ? "edi" : "cabrillo", o.Log, o.Profile, file.string()) != 0)
        return std::nullopt;
    return file;
}

int PortOf(const std::string& text) {
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535
               ? port
               : 25;
}

std::string Password(const TOptions& o) {
    std::string password;
    if (o.PasswordStdin)
        std::getline(std::cin, password);
    else if (const char* env = std::getenv("TARVO_SMTP_PASSWORD"))
        password = env;
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

// The sender's events, run on this thread as the window runs them on its own.
class TEventQueue {
public:
    TSendMail::Post Post() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(f));
            ready_.notify_one();
        };
    }
    void RunUntil(const bool& done) {
        while (!done) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !queue_.empty(); });
            auto f = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            f();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

int Send(const TSmtpSettings& server, const TMailMessage& message, const TOptions& o,
         const std::string& success) {
    TEventQueue queue;
    TSendMail mail(queue.Post());
    bool done = false;
    bool sent = false;
    bool told = false; // a failure with a message of its own
    TSendMail::TEvents e;
    e.OnResponse = [&](const std::string& reply) {
        if (o.Verbose)
            std::cerr << reply << "\n";
    };
    e.OnSmtpError = [&](const std::string& reply) {
        std::cerr << "FEL: " << reply << "\n";
        told = true;
    };
    e.OnHostUnreachable = [&] {
        std::cerr << Unreachable << "\n";
        told = true;
    };
    e.OnConnectionLost = [&] {
        std::cerr << "Förbindelsen bruten!\n";
        told = true;
    };
    e.OnAttachmentFailed = [&](const fs::path& file) {
        std::cerr << "Ett fel uppstod! Bilagan kan ej infogas! " << file.string() << "\n";
        told = true;
    };
    e.OnSuccess = [&] { sent = done = true; };
    e.OnAborted = [&] { done = true; };
    e.OnError = [&](const std::string& reason) {
        if (!told)
            std::cerr << reason << "\n";
        done = true;
    };
    mail.SetEvents(std::move(e));
    mail.Send(server, message, std::chrono::system_clock::now());
    queue.RunUntil(done);
    if (!sent)
        return 1;
    std::cout << success << "\n";
    return 0;
}

} // namespace

int MailCommand(int argc, char* argv[]) {
    if (argc == 3 && std::string_view(argv[2]) == "--help") {
        std::cout << MailUsage;
        return 0;
    }
    const auto o = ParseOptions(argc, argv);
    if (!o) {
        std::cerr << MailUsage;
        return 2;
    }
    Recount r;
    if (const std::string error = ReadLogFile(r.dm.Logg, o->Log); !error.empty())
        return Fail("tarvo-cli: " + error);
    const TContest contest = LogContest(r.dm.Logg, o->Log);
    if (!contest.Kind)
        return Fail("tarvo-cli: " + o->Log + ": tävlingen går inte att känna igen");
    if (*contest.Kind == ckPortabel || *contest.Kind == ckSLTest)
        return Fail("tarvo-cli: Portabeltestet har inget loggformat att skicka.");

    const fs::path app = PreparedAppFolder(argv[0]);
    if (!ReadStation(app, o->Profile, r.s.Station, r.s.Logg))
        return 1;
    const TIniFile profile(*ProfilePath(app, o->Profile));
    const TStationSettings& st = r.s.Station;

    const auto attachment = LogAttachment(argv[0], *o, contest);
    if (!attachment)
        return 1;
    TMailMessage m;
    m.FromAddress = profile.ReadString("LogMail", "Address", "");
    if (Trim(m.FromAddress).empty())
        return Fail("tarvo-cli: profilen har ingen avsändaradress (\"Address\" i \"LogMail\")");
    m.FromName = st.edAvsNamn;
    m.To =
        o->To ? *o->To : ContestRecipient(ReadDefaultRecipients(app), *contest.Kind, contest.Nac28);
    if (Trim(m.To).empty())
        return Fail("tarvo-cli: ingen mottagare för tävlingen i IniFiles/logmail.ini; ange --to");
    m.Cc = o->Cc ? *o->Cc : profile.ReadString("LogMail", "CC", "");
    m.Bcc = o->Bcc ? *o->Bcc : profile.ReadString("LogMail", "BCC", "");
    const std::string name = attachment->filename().string();
    m.Subject = name.substr(0, name.find('.'));
    m.Body = MailBodyText(*contest.Kind, name, st.edNamn, Trim(st.edOwnCall));
    m.Attachments = {*attachment};
    m.Attachments.insert(m.Attachments.end(), o->Attach.begin(), o->Attach.end());

    if (o->Save) {
        TSendMail saver([](std::function<void()> f) { f(); });
        const std::string error = saver.Save(m, std::chrono::system_clock::now(), *o->Save);
        return error.empty() ? 0 : Fail(error);
    }
    TSmtpSettings server;
    server.Host = Trim(st.edHost);
    server.Port = PortOf(Trim(st.edPort));
    server.Authenticate = st.cbxEpost;
    server.UserName = st.edUser;
    server.Password = Password(*o);
    if (o->CaCert)
        server.CaFile = *o->CaCert;
    server.Timeout = o->Timeout;
    if (server.Authenticate && server.Password.empty())
        return Fail("Inget lösenord: servern kräver inloggning. Ange det med --password-stdin "
                    "eller i TARVO_SMTP_PASSWORD.");
    return Send(server, m, *o, SuccessText(contest));
}

} // namespace tarvo::cli

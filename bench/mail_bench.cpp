// Cost of mailing a log: composing a message around the Cabrillo file of a 10 000-QSO
// contest (about 1 MB), and how long Abort takes to bring a send to a server that never
// answers back to idle.
#include "BenchLog.h"
#include "core/mail/MailEvents.h"
#include "mail/MailComposer.h"
#include "mail/SendMail.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace tarvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Number of QSO lines written into the Cabrillo attachment.
constexpr int LogRows = 10000;

// Overwrites one fixed file under TARVO_BENCH_DIR on each call and returns its path.
fs::path CabrilloFile() {
    const fs::path file = fs::path(TARVO_BENCH_DIR) / "mail-bench" / "SM5XYZ-MT.log";
    fs::create_directories(file.parent_path());
    bench::Sequence seq;
    std::ofstream out(file, std::ios::binary);
    out << "START-OF-LOG: 3.0\r\nCONTEST: SSA-MT-CW\r\nCALLSIGN: SM5XYZ\r\n";
    for (int i = 0; i < LogRows; ++i) {
        char line[160];
        // The frequency alternates 3520 and 7020 on even and odd rows, the time runs 1800 to 1859,
        // the sent serial is i+1, the received serial is 1 to 999, and the locator is two letters,
        // two digits from 10 to 99 and two letters.
        std::snprintf(line, sizeof line,
                      "QSO:  %5s CW 2026-12-14 %04d SM5XYZ        599 %04d JO89WK  %-13s 599 "
                      "%04d %c%c%02d%c%c\r\n",
                      i % 2 ? "7020" : "3520", 1800 + i % 60, i + 1, bench::RandomCall(seq).c_str(),
                      1 + seq.Next(999), seq.Letter('J', 4), seq.Letter('N', 4), 10 + seq.Next(90),
                      seq.Letter('A', 24), seq.Letter('A', 24));
        out << line;
    }
    out << "END-OF-LOG:\r\n";
    return file;
}

// The same message is composed again in each iteration, with the current time each time; bytes
// keeps the size of the last message composed.
void BM_ComposeWithCabrillo(benchmark::State& state) {
    TMailMessage m;
    m.FromAddress = "sm5xyz@example.se";
    m.FromName = "Kalle Anka";
    m.To = "Månadstestet <mt@example.se>";
    m.Subject = "SM5XYZ-MT";
    m.Body = "Bifogar min loggfil SM5XYZ-MT.log\r\n\r\nDet var verkligen kul att köra "
             "MånadsTest!\r\n\r\n73 de Kalle/SM5XYZ";
    m.Attachments = {CabrilloFile()};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const TComposedMail mail = ComposeMail(m, std::chrono::system_clock::now());
        if (!mail.Ok())
            state.SkipWithError(mail.Error.c_str());
        bytes = mail.Data.size();
        benchmark::DoNotOptimize(mail.Data.data());
    }
    // Both sizes are reported so that the message's growth over the raw attachment can be read
    // off.
    state.counters["attachment_bytes"] = static_cast<double>(fs::file_size(m.Attachments[0]));
    state.counters["message_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComposeWithCabrillo)->Unit(benchmark::kMillisecond)->Repetitions(9);

// A port that takes connections into its backlog and never says a word.
class SilentServer {
public:
    // The address is left at port zero, so bind takes a free port, which getsockname reads back;
    // the socket never accepts, so a connect completes in the backlog and no greeting is ever
    // sent.
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 64);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Each iteration builds fresh events and a fresh sender, then waits 200 ms untimed so that the
// send is connected; only the span from Abort to the end of the run is recorded, and it passes
// only if the run ends within 5 s, idle, with "aborted" as its one line.
void BM_AbortAgainstASilentServer(benchmark::State& state) {
    SilentServer server;
    TSmtpSettings s;
    s.Host = "127.0.0.1";
    s.Port = server.Port();
    TMailMessage m;
    m.FromAddress = "sm5xyz@example.se";
    m.To = "mt@example.se";
    for (auto _ : state) {
        test::TMailEvents events;
        TSendMail mail(events.Post());
        mail.SetEvents(events.Events());
        mail.Send(s, m, std::chrono::system_clock::now());
        std::this_thread::sleep_for(200ms); // connected, waiting for the greeting
        const auto start = std::chrono::steady_clock::now();
        mail.Abort();
        if (!events.RunUntilEnd(5s) || mail.Busy() ||
            events.Lines != std::vector<std::string>{"aborted"})
            state.SkipWithError("the send did not end as aborted");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
// Manual time with five fixed iterations in each of five repetitions, since each iteration also
// sleeps 200 ms outside the measured span.
BENCHMARK(BM_AbortAgainstASilentServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

} // namespace

#pragma once

// A real SMTP server on 127.0.0.1 (aiosmtpd, tests/mail/smtp_server.py), a self-signed
// certificate for it, and Python's email package to read what it received.
#include "support/CliProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

inline const std::filesystem::path MailScripts = TARVO_MAIL_SCRIPTS;
inline constexpr const char* Python = "/usr/bin/python3";

// cert.pem and key.pem in `folder`, for "localhost" and 127.0.0.1; empty on failure.
inline std::filesystem::path MakeCertificate(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto cert = folder / "cert.pem";
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
        " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
        (folder / "key.pem").string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? cert : std::filesystem::path();
}

struct TSmtpOptions {
    std::filesystem::path Certificate; // with key.pem beside it: STARTTLS offered
    std::string Auth;                  // "USER:PASSWORD": login required, over TLS only
    std::vector<std::string> Refuse;   // recipients answered 550
    std::string DataReply;             // the reply after the data instead of 250
    bool Silent = false;               // accepts and never answers
    bool Stall = false;                // greets, then never answers
    bool Drop = false;                 // greets, then hangs up
    int Port = 0;                      // 0: one the kernel hands out
    bool ImplicitTls = false;          // TLS from the first byte, as on port 465
};

class TSmtpServer {
public:
    TSmtpServer(const std::filesystem::path& folder, const TSmtpOptions& options = {})
        : folder_(folder), process_(Python, Args(folder, options), {}) {
        std::filesystem::create_directories(folder);
        process_.ReadLines(1, std::chrono::seconds(20));
        port_ = std::atoi(process_.out.c_str());
    }
    int Port() const { return port_; }
    std::string Errors() const { return process_.err; }

    // The messages received, oldest first.
    std::vector<std::filesystem::path> Messages() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (e.path().extension() == ".eml")
                found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    static std::vector<std::string> Args(const std::filesystem::path& folder,
                                         const TSmtpOptions& o) {
        std::filesystem::create_directories(folder);
        std::vector<std::string> args{(MailScripts / "smtp_server.py").string(), "--folder",
                                      folder.string()};
        if (!o.Certificate.empty())
            args.insert(args.end(), {"--cert", o.Certificate.string(), "--key",
                                     (o.Certificate.parent_path() / "key.pem").string()});
        if (!o.Auth.empty())
            args.insert(args.end(), {"--auth", o.Auth});
        for (const auto& r : o.Refuse)
            args.insert(args.end(), {"--refuse", r});
        if (!o.DataReply.empty())
            args.insert(args.end(), {"--data-reply", o.DataReply});
        if (o.Silent)
            args.push_back("--silent");
        if (o.Stall)
            args.push_back("--stall");
        if (o.Drop)
            args.push_back("--drop");
        if (o.Port != 0)
            args.insert(args.end(), {"--port", std::to_string(o.Port)});
        if (o.ImplicitTls)
            args.push_back("--implicit-tls");
        return args;
    }

    std::filesystem::path folder_;
    TCliProcess process_;
    int port_ = 0;
};

// What Python's email package reads in `eml`: "Subject: ...", "From: ...", "To: ...",
// "Cc: ...", "Bcc: ...", the body lines as "| line", "Attachment: name"; each attachment's
// bytes are written to `out`/name.
inline std::string ReadMail(const std::filesystem::path& eml, const std::filesystem::path& out) {
    const std::string command = std::string(Python) + " '" +
                                (MailScripts / "parse_mail.py").string() + "' '" + eml.string() +
                                "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0)
        return "parse_mail.py failed";
    std::ifstream in(out / "summary.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tarvo::test

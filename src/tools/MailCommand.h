#pragma once

namespace tarvo::cli {

// "mail LOG.bin [options]": the log's file mailed as the editor's "Skicka Mail" mails it,
// without windows. Returns the exit code.
int MailCommand(int argc, char* argv[]);

} // namespace tarvo::cli

/*
 * Runs outside programs as QProcess objects kept in a map under ids counting up from 1. The other
 * calls look a process up by id, and an unknown id acts like a process that has ended. Processes
 * that have ended are dropped from the map only at the next Start.
 */
#include "cw/QtProcessLauncher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvo {

namespace {

// Wine may have to create its prefix before the program is up, but a program that is
// missing fails at once.
constexpr int StartTimeoutMs = 10000;
// Upper bound on the wait after each kill.
constexpr int ReapTimeoutMs = 1000;

} // namespace

QtProcessLauncher::QtProcessLauncher() = default;

QtProcessLauncher::~QtProcessLauncher() {
    // Kills each process still running, with a bounded wait for each one.
    for (auto& [id, process] : processes_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(ReapTimeoutMs);
        }
    }
}

std::optional<ProcessId> QtProcessLauncher::Start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::filesystem::path& workingFolder) {
    // Ended processes are dropped first, so the map holds only live ones and the one started now.
    ForgetEnded();
    auto process = std::make_unique<QProcess>();
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    process->setProgram(QString::fromStdString(program));
    process->setArguments(args);
    process->setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    // Nobody reads Wine's chatter; kept in a pipe it would only grow.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // A start that fails within 10 seconds is killed and reaped, and it uses up no id.
    if (!process->waitForStarted(StartTimeoutMs)) {
        process->kill();
        process->waitForFinished(ReapTimeoutMs);
        return std::nullopt;
    }
    // The program gets end of file on its standard input.
    process->closeWriteChannel();
    const ProcessId id = next_++;
    processes_.emplace(id, std::move(process));
    return id;
}

bool QtProcessLauncher::IsRunning(ProcessId id) const {
    const QProcess* process = Find(id);
    return process && process->state() != QProcess::NotRunning;
}

// Asks the program to end and does not wait.
void QtProcessLauncher::RequestEnd(ProcessId id) {
    if (QProcess* process = Find(id))
        process->terminate();
}

bool QtProcessLauncher::WaitForEnd(ProcessId id, std::chrono::milliseconds timeout) {
    QProcess* process = Find(id);
    // An unknown id or an ended process counts as ended.
    if (!process || process->state() == QProcess::NotRunning)
        return true;
    // The timeout in milliseconds is narrowed to int for QProcess.
    return process->waitForFinished(static_cast<int>(timeout.count()));
}

void QtProcessLauncher::Terminate(ProcessId id) {
    QProcess* process = Find(id);
    if (!process || process->state() == QProcess::NotRunning)
        return;
    // Forced end with a bounded wait, so the call does not block for long.
    process->kill();
    process->waitForFinished(ReapTimeoutMs);
}

QProcess* QtProcessLauncher::Find(ProcessId id) const {
    const auto it = processes_.find(id);
    return it == processes_.end() ? nullptr : it->second.get();
}

void QtProcessLauncher::ForgetEnded() {
    std::erase_if(processes_,
                  [](const auto& entry) { return entry.second->state() == QProcess::NotRunning; });
}

} // namespace tarvo

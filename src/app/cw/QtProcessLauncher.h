#pragma once

#include "cw/Simulator.h"

#include <map>
#include <memory>

class QProcess;

namespace tarvo {

// Outside programs run with QProcess. A program still running when the launcher goes is
// ended with it, so nothing is left behind that the program cannot reach any more.
class QtProcessLauncher final : public ProcessLauncher {
public:
    QtProcessLauncher();
    ~QtProcessLauncher() override;
    QtProcessLauncher(const QtProcessLauncher&) = delete;
    QtProcessLauncher& operator=(const QtProcessLauncher&) = delete;

    std::optional<ProcessId> Start(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& workingFolder) override;
    bool IsRunning(ProcessId id) const override;
    void RequestEnd(ProcessId id) override;
    bool WaitForEnd(ProcessId id, std::chrono::milliseconds timeout) override;
    void Terminate(ProcessId id) override;

private:
    QProcess* Find(ProcessId id) const;
    void ForgetEnded();

    std::map<ProcessId, std::unique_ptr<QProcess>> processes_;
    ProcessId next_ = 1;
};

} // namespace tarvo

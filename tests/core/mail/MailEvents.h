#pragma once

// A TSendMail whose events are queued as the UI thread's would be and run by the test,
// each written down as one line.
#include "mail/SendMail.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tarvo::test {

class TMailEvents {
public:
    using Clock = std::chrono::steady_clock;

    TSendMail::Post Post() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(f));
            ready_.notify_one();
        };
    }

    TSendMail::TEvents Events() {
        TSendMail::TEvents e;
        e.OnProgress = [this](int p) { Percent = p; };
        e.OnResponse = [this](const std::string& r) { Replies.push_back(r); };
        e.OnSmtpError = [this](const std::string& r) { Lines.push_back("smtp: " + r); };
        e.OnSuccess = [this] { End("success"); };
        e.OnAborted = [this] { End("aborted"); };
        e.OnError = [this](const std::string& r) { End("error: " + r); };
        e.OnAttachmentFailed = [this](const std::filesystem::path& f) {
            Lines.push_back("attachment: " + f.string());
        };
        e.OnConnectionLost = [this] { Lines.push_back("lost"); };
        e.OnHostUnreachable = [this] { Lines.push_back("unreachable"); };
        return e;
    }

    // Runs the queued events until the send has ended or the time is up; true when it ended.
    bool RunUntilEnd(Clock::duration timeout) {
        const auto until = Clock::now() + timeout;
        while (!ended_) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_until(lock, until, [this] { return !queue_.empty(); }))
                return false;
            auto f = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            f();
        }
        return true;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        queue_.clear();
        Lines.clear();
        Replies.clear();
        Percent = -1;
        ended_ = false;
    }
    // Runs whatever is queued now.
    void RunQueued() {
        std::unique_lock lock(mutex_);
        auto queued = std::move(queue_);
        lock.unlock();
        for (auto& f : queued)
            f();
    }

    std::vector<std::string> Lines;
    std::vector<std::string> Replies;
    int Percent = -1;

private:
    void End(std::string line) {
        Lines.push_back(std::move(line));
        ended_ = true;
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool ended_ = false;
};

} // namespace tarvo::test

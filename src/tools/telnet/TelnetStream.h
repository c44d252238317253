#pragma once

// The text side of a telnet connection to a cluster node, without the socket: refuses
// every option, drops the protocol's commands, cuts the text into lines and answers the
// node's login prompt once per connection.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::telnet {

// What one read of the connection gives.
struct TTelnetInput {
    std::string Reply;              // to send back, in order
    std::vector<std::string> Lines; // complete, non-empty lines
};

class TTelnetStream {
public:
    // A longer line is dropped whole, so a node cannot make the buffer grow.
    static constexpr std::size_t MaxLineBytes = 4096;

    explicit TTelnetStream(std::string call);

    // A new connection: nothing half read, the prompt not yet answered.
    void Restart();
    TTelnetInput Read(std::string_view bytes);
    // Whether this connection's prompt has been answered with the call.
    bool Answered() const { return answered_; }

private:
    enum class State { Text, Command, Option, Sub, SubCommand };

    void Text(unsigned char byte, TTelnetInput& in);
    void Command(unsigned char byte, TTelnetInput& in);
    void Option(unsigned char option, TTelnetInput& in);
    void EndLine(TTelnetInput& in);
    void AnswerPrompt(TTelnetInput& in);

    std::string call_;
    State state_ = State::Text;
    unsigned char verb_ = 0;
    std::string line_;
    bool overlong_ = false;
    bool answered_ = false;
};

} // namespace tarvo::telnet

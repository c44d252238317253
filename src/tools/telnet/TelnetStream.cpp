#include "tools/telnet/TelnetStream.h"

#include <algorithm>
#include <array>

namespace tarvo::telnet {

namespace {

constexpr unsigned char Se = 240;
constexpr unsigned char Sb = 250;
constexpr unsigned char Will = 251;
constexpr unsigned char Wont = 252;
constexpr unsigned char Do = 253;
constexpr unsigned char Dont = 254;
constexpr unsigned char Iac = 255;

constexpr std::array<std::string_view, 3> PromptEnds{"login:", "call:", "callsign:"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithAnyCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::ranges::equal(text.substr(text.size() - end.size()), end,
                              [](char a, char b) { return Lower(a) == b; });
}

bool IsPrompt(std::string_view text) {
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    return std::ranges::any_of(PromptEnds,
                               [text](std::string_view end) { return EndsWithAnyCase(text, end); });
}

} // namespace

TTelnetStream::TTelnetStream(std::string call) : call_(std::move(call)) {}

void TTelnetStream::Restart() {
    state_ = State::Text;
    line_.clear();
    overlong_ = false;
    answered_ = false;
}

TTelnetInput TTelnetStream::Read(std::string_view bytes) {
    TTelnetInput in;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case State::Text:
            if (byte == Iac)
                state_ = State::Command;
            else
                Text(byte, in);
            break;
        case State::Command:
            Command(byte, in);
            break;
        case State::Option:
            Option(byte, in);
            state_ = State::Text;
            break;
        case State::Sub:
            if (byte == Iac)
                state_ = State::SubCommand;
            break;
        case State::SubCommand:
            state_ = byte == Se ? State::Text : State::Sub;
            break;
        }
    }
    // A prompt waits for the answer without a line end; the answer ends its line, as the
    // Enter key would on a terminal.
    if (!answered_ && IsPrompt(line_))
        EndLine(in);
    return in;
}

void TTelnetStream::Text(unsigned char byte, TTelnetInput& in) {
    if (byte == '\r' || byte == '\n') {
        EndLine(in);
        return;
    }
    if (byte == '\t')
        byte = ' ';
    if (byte < ' ' || byte == 0x7f || overlong_)
        return;
    if (line_.size() == MaxLineBytes) {
        overlong_ = true;
        line_.clear();
        return;
    }
    line_.push_back(static_cast<char>(byte));
}

void TTelnetStream::Command(unsigned char byte, TTelnetInput& in) {
    if (byte == Iac) {
        Text(byte, in); // a doubled IAC is the data byte 255
        state_ = State::Text;
    } else if (byte >= Will && byte <= Dont) {
        verb_ = byte;
        state_ = State::Option;
    } else {
        state_ = byte == Sb ? State::Sub : State::Text;
    }
}

// Every option stays off: a request to use one is refused, a refusal needs no answer.
void TTelnetStream::Option(unsigned char option, TTelnetInput& in) {
    if (verb_ != Do && verb_ != Will)
        return;
    const unsigned char answer = verb_ == Do ? Wont : Dont;
    in.Reply += static_cast<char>(Iac);
    in.Reply += static_cast<char>(answer);
    in.Reply += static_cast<char>(option);
}

void TTelnetStream::EndLine(TTelnetInput& in) {
    if (!overlong_ && !line_.empty()) {
        if (!answered_ && IsPrompt(line_))
            AnswerPrompt(in);
        in.Lines.push_back(line_);
    }
    line_.clear();
    overlong_ = false;
}

void TTelnetStream::AnswerPrompt(TTelnetInput& in) {
    in.Reply += call_;
    in.Reply += "\r\n";
    answered_ = true;
}

} // namespace tarvo::telnet

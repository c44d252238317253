#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

// Tags of the items of a binary log file.
enum TTag : std::uint8_t {
    tagEndOfList = 0x00,
    tagList = 0x01,
    tagInt8 = 0x02,
    tagInt16 = 0x03,
    tagInt32 = 0x04,
    tagExtended = 0x05,
    tagString = 0x06,
    tagFalse = 0x08,
    tagTrue = 0x09,
    tagLString = 0x0C,
    tagWString = 0x12,
    tagUtf8String = 0x14,
};

// Writes tagged items through a buffer of at least 16 KB that is handed to the sink
// whenever it fills.
class TTaggedWriter {
public:
    static constexpr std::size_t MinBufferSize = 16384;
    // Returns false when the bytes could not be written.
    using Sink = std::function<bool(std::string_view)>;

    explicit TTaggedWriter(Sink sink, std::size_t bufferSize = MinBufferSize);

    void Raw(std::string_view bytes);
    void ListStart() { Byte(tagList); }
    void ListEnd() { Byte(tagEndOfList); }
    void Integer(std::int32_t value);
    void Float(double value);
    // UTF-8 text, written as Windows-1252.
    void String(std::string_view utf8);
    void Utf8String(std::string_view utf8);
    void Boolean(bool value) { Byte(value ? tagTrue : tagFalse); }
    // Hands the rest to the sink; false when any part could not be written.
    bool Flush();

private:
    // A log is mostly items of a few bytes: they go straight into the buffer.
    void Byte(std::uint8_t b) {
        if (used_ + 1 < capacity_)
            buffer_[used_++] = static_cast<char>(b);
        else
            Spill(&b, 1);
    }
    void Bytes(const void* data, std::size_t size) {
        if (size < capacity_ - used_) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
        } else {
            Spill(data, size);
        }
    }
    // Fills the buffer, handing it to the sink each time it is full.
    void Spill(const void* data, std::size_t size);
    void Little(std::uint64_t value, int size);

    Sink sink_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// Thrown inside the reader only; the log-file functions turn it into their error text.
struct TLogFormatError {
    std::string Message;
};

// Reads tagged items from a file held in memory; every length is checked against what
// is left before anything is allocated.
class TTaggedReader {
public:
    explicit TTaggedReader(std::string_view data) : data_(data) {}

    std::size_t Position() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    std::uint8_t PeekTag() const;
    void Expect(std::string_view raw);
    void ExpectTag(std::uint8_t tag);
    bool IsIntegerNext() const;
    bool IsFloatNext() const;
    bool IsStringNext() const;
    bool IsBooleanNext() const;

    std::int32_t Integer();
    double Float();       // also takes an integer
    std::string String(); // UTF-8
    // True only for the true tag; any other item is read whole and counts as false.
    bool Boolean();
    void SkipItem();

    [[noreturn]] void Fail() const;

private:
    std::string_view Take(std::size_t n);
    std::uint64_t Little(int size);
    std::uint32_t Length();

    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace tarvo

#include "logstore/TaggedStream.h"

#include "logstore/Extended.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

// --- TTaggedWriter --------------------------------------------------------------------

TTaggedWriter::TTaggedWriter(Sink sink, std::size_t bufferSize)
    : sink_(std::move(sink)), capacity_(std::max(bufferSize, MinBufferSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void TTaggedWriter::Spill(const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t n = std::min(capacity_ - used_, size);
        std::memcpy(buffer_.get() + used_, p, n);
        used_ += n;
        p += n;
        size -= n;
        if (used_ == capacity_) {
            failed_ = !sink_(std::string_view(buffer_.get(), used_)) || failed_;
            used_ = 0;
        }
    }
}

void TTaggedWriter::Raw(std::string_view bytes) {
    Bytes(bytes.data(), bytes.size());
}

void TTaggedWriter::Little(std::uint64_t value, int size) {
    std::uint8_t bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Bytes(bytes, static_cast<std::size_t>(size));
}

void TTaggedWriter::Integer(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= -128 && value <= 127) {
        Byte(tagInt8);
        Little(bits, 1);
    } else if (value >= -32768 && value <= 32767) {
        Byte(tagInt16);
        Little(bits, 2);
    } else {
        Byte(tagInt32);
        Little(bits, 4);
    }
}

void TTaggedWriter::Float(double value) {
    Byte(tagExtended);
    const TExtended e = EncodeExtended(value);
    Bytes(e.data(), e.size());
}

void TTaggedWriter::String(std::string_view utf8) {
    // Most of a log is plain ASCII, which is the same in both encodings. A value is a few
    // characters: a loop here tells it sooner than IsAscii's eight-byte words would.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string converted = ascii ? std::string() : Utf8ToCp1252(utf8);
    const std::string_view bytes = ascii ? utf8 : std::string_view(converted);
    // A log's values are a few characters: tag, length and text go straight into the buffer.
    if (bytes.size() <= 255 && used_ + 2 + bytes.size() < capacity_) {
        char* at = buffer_.get() + used_;
        at[0] = static_cast<char>(tagString);
        at[1] = static_cast<char>(bytes.size());
        std::memcpy(at + 2, bytes.data(), bytes.size());
        used_ += 2 + bytes.size();
        return;
    }
    if (bytes.size() <= 255) {
        Byte(tagString);
        Little(bytes.size(), 1);
    } else {
        Byte(tagLString);
        Little(bytes.size(), 4);
    }
    Raw(bytes);
}

void TTaggedWriter::Utf8String(std::string_view utf8) {
    Byte(tagUtf8String);
    Little(utf8.size(), 4);
    Raw(utf8);
}

bool TTaggedWriter::Flush() {
    if (used_ > 0)
        failed_ = !sink_(std::string_view(buffer_.get(), used_)) || failed_;
    used_ = 0;
    return !failed_;
}

// --- TTaggedReader --------------------------------------------------------------------

void TTaggedReader::Fail() const {
    if (AtEnd())
        throw TLogFormatError{"Loggfilen är avkortad (den slutar efter " +
                              std::to_string(data_.size()) + " byte)"};
    throw TLogFormatError{"Loggfilen är skadad vid byte " + std::to_string(pos_)};
}

std::string_view TTaggedReader::Take(std::size_t n) {
    if (n > data_.size() - pos_) {
        pos_ = data_.size();
        Fail();
    }
    const std::string_view out = data_.substr(pos_, n);
    pos_ += n;
    return out;
}

std::uint64_t TTaggedReader::Little(int size) {
    const std::string_view bytes = Take(static_cast<std::size_t>(size));
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t TTaggedReader::Length() {
    return static_cast<std::uint32_t>(Little(4));
}

std::uint8_t TTaggedReader::PeekTag() const {
    if (AtEnd())
        Fail();
    return static_cast<std::uint8_t>(data_[pos_]);
}

void TTaggedReader::Expect(std::string_view raw) {
    const std::size_t at = pos_;
    if (Take(raw.size()) != raw) {
        pos_ = at;
        Fail();
    }
}

void TTaggedReader::ExpectTag(std::uint8_t tag) {
    if (PeekTag() != tag)
        Fail();
    ++pos_;
}

bool TTaggedReader::IsIntegerNext() const {
    const std::uint8_t t = PeekTag();
    return t == tagInt8 || t == tagInt16 || t == tagInt32;
}

bool TTaggedReader::IsFloatNext() const {
    return IsIntegerNext() || PeekTag() == tagExtended;
}

bool TTaggedReader::IsStringNext() const {
    const std::uint8_t t = PeekTag();
    return t == tagString || t == tagLString || t == tagWString || t == tagUtf8String;
}

bool TTaggedReader::IsBooleanNext() const {
    const std::uint8_t t = PeekTag();
    return t == tagFalse || t == tagTrue;
}

std::int32_t TTaggedReader::Integer() {
    switch (PeekTag()) {
    case tagInt8:
        ++pos_;
        return static_cast<std::int8_t>(Little(1));
    case tagInt16:
        ++pos_;
        return static_cast<std::int16_t>(Little(2));
    case tagInt32:
        ++pos_;
        return static_cast<std::int32_t>(Little(4));
    default:
        Fail();
    }
}

double TTaggedReader::Float() {
    if (PeekTag() != tagExtended)
        return IsIntegerNext() ? Integer() : (Fail(), 0.0);
    ++pos_;
    TExtended e{};
    const std::string_view bytes = Take(e.size());
    std::memcpy(e.data(), bytes.data(), e.size());
    return DecodeExtended(e);
}

std::string TTaggedReader::String() {
    switch (PeekTag()) {
    case tagString:
        ++pos_;
        return Cp1252ToUtf8(Take(Little(1)));
    case tagLString:
        ++pos_;
        return Cp1252ToUtf8(Take(Length()));
    case tagWString: {
        ++pos_;
        const std::uint32_t units = Length();
        if (units > (data_.size() - pos_) / 2) {
            pos_ = data_.size();
            Fail();
        }
        return Utf16LeToUtf8(Take(std::size_t{units} * 2));
    }
    case tagUtf8String: {
        ++pos_;
        const std::string_view bytes = Take(Length());
        // Bytes that are not UTF-8 are taken as Windows-1252, so that text stays valid.
        return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
    }
    default:
        Fail();
    }
}

bool TTaggedReader::Boolean() {
    const bool value = PeekTag() == tagTrue;
    SkipItem();
    return value;
}

void TTaggedReader::SkipItem() {
    switch (PeekTag()) {
    case tagFalse:
    case tagTrue:
        ++pos_;
        return;
    case tagInt8:
    case tagInt16:
    case tagInt32:
        Integer();
        return;
    case tagExtended:
        Float();
        return;
    case tagString:
    case tagLString:
    case tagWString:
    case tagUtf8String:
        String();
        return;
    default:
        Fail();
    }
}

} // namespace tarvo

// Little-endian fields of the binary files, written and read one by one so
// the layout never depends on how the compiler lays out a struct.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace tool {

// Blocks after a file's defined bytes, which readers of the plain layout
// skip, start with a tag of four bytes.
constexpr size_t BLOCK_TAG_BYTES = 4;
// What stands at a reader's place: no block of the tag (other bytes, or
// none; the place stays), its fields (the head read), or a damaged head.
enum class BlockHead { none, fields, damaged };

class ByteWriter {
public:
    void i16(int16_t v) { u(static_cast<uint16_t>(v), 2); }
    void f32(float v) { u(std::bit_cast<uint32_t>(v), 4); }
    void f64(double v) { u(std::bit_cast<uint64_t>(v), 8); }
    void byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // A text field of size bytes: the text, then zeros, so nothing an
    // editor left after the terminator reaches the file.
    void text(const char* s, size_t size) {
        size_t n = strnlen(s, size - 1);
        out_.append(s, n);
        out_.append(size - n, '\0');
    }
    // The head of a block after a file's defined bytes: its tag, the
    // length of the fields that follow.
    void block_head(const char (&tag)[BLOCK_TAG_BYTES], int16_t length) {
        out_.append(tag, BLOCK_TAG_BYTES);
        i16(length);
    }
    const std::string& bytes() const { return out_; }

private:
    void u(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string out_;
};

// Reads past the end yield zeros and clear ok(), so a caller checks once.
class ByteReader {
public:
    explicit ByteReader(const std::string& in) : in_(in) {}
    int16_t i16() { return static_cast<int16_t>(u(2)); }
    float f32() { return std::bit_cast<float>(static_cast<uint32_t>(u(4))); }
    double f64() { return std::bit_cast<double>(u(8)); }
    uint8_t byte() { return static_cast<uint8_t>(u(1)); }
    // A text field of size bytes into dst (size bytes); false when it holds
    // no terminator.
    bool text(char* dst, size_t size) {
        if (!take(size)) {
            std::memset(dst, 0, size);
            return false;
        }
        std::memcpy(dst, in_.data() + pos_ - size, size);
        return std::memchr(dst, '\0', size) != nullptr;
    }
    size_t pos() const { return pos_; }
    bool ok() const { return ok_; }
    // The head of a block with this tag whose fields are length bytes.
    BlockHead block_head(const char (&tag)[BLOCK_TAG_BYTES], int16_t length) {
        if (!ok_ || in_.size() - pos_ < BLOCK_TAG_BYTES || std::memcmp(in_.data() + pos_, tag, BLOCK_TAG_BYTES) != 0)
            return BlockHead::none;
        pos_ += BLOCK_TAG_BYTES;
        return i16() == length && ok_ ? BlockHead::fields : BlockHead::damaged;
    }

private:
    bool take(size_t n) {
        if (!ok_ || in_.size() - pos_ < n) return ok_ = false;
        pos_ += n;
        return true;
    }
    uint64_t u(int n) {
        if (!take(static_cast<size_t>(n))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<uint8_t>(in_[pos_ - n + i])) << (8 * i);
        return v;
    }
    const std::string& in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace tool

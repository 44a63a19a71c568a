// A text of at most N - 1 bytes held in place, as the records' fixed-size
// character buffers are. Assigning a longer text cuts it, never inside a UTF-8
// sequence, so a record copied by value is complete and always valid text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// The length of `text` without a UTF-8 sequence left incomplete at its end, as a
// cut at a byte limit leaves one. Other bytes are kept as they are.
[[nodiscard]] constexpr std::size_t Utf8CompleteLength(std::string_view text) {
  const std::size_t size = text.size();
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte: look further back
    const std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return need > back ? size - back : size;
  }
  return size;
}

// The longest prefix of `text` of at most `limit` bytes that ends on a character
// boundary. Only a cut shortens: the byte after the cut tells whether it fell inside
// a sequence, so a text in a single-byte code page ("Caf\xE9") loses nothing more.
[[nodiscard]] constexpr std::size_t Utf8CutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  const auto next = static_cast<unsigned char>(text[limit]);
  if ((next & 0xC0) != 0x80) return limit;
  return Utf8CompleteLength(text.substr(0, limit));
}

template <std::size_t N>
class FixedText {
  static_assert(N >= 1, "a text buffer holds at least its terminator");

 public:
  static constexpr std::size_t kCapacity = N;  // buffer size, terminator included

  constexpr FixedText() = default;
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: records are filled from literals

  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) {
    const std::size_t length = Utf8CutLength(text, N - 1);
    // An empty view may carry no pointer at all, which memmove must not get.
    if (length > 0) std::memmove(data_, text.data(), length);
    data_[length] = '\0';
  }

  void Clear() { data_[0] = '\0'; }

  // Re-validates the buffer after a C interface wrote into data(): terminates it
  // and drops a UTF-8 sequence that the writer split at the end. Only a full
  // buffer can have been cut; a shorter text is kept whole, whatever its last byte.
  std::size_t Settle() {
    data_[N - 1] = '\0';
    std::size_t length = std::strlen(data_);
    if (length == N - 1) {
      length = Utf8CompleteLength(std::string_view(data_, length));
      data_[length] = '\0';
    }
    return length;
  }

  [[nodiscard]] char* data() { return data_; }
  [[nodiscard]] const char* c_str() const { return data_; }
  [[nodiscard]] std::size_t size() const { return std::strlen(data_); }
  [[nodiscard]] bool empty() const { return data_[0] == '\0'; }
  [[nodiscard]] std::string_view view() const { return std::string_view(data_); }
  [[nodiscard]] std::string str() const { return std::string(data_); }
  operator std::string_view() const { return view(); }  // NOLINT: reads like the text it holds

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  char data_[N] = {};
};

}  // namespace platform

// How a read-only text box lays out a text a person reads, such as a privacy
// policy. Its own line ends stay where they end a paragraph, a list item or a
// short line, and go where the writer's editor wrapped a paragraph at a fixed
// column: the box wraps each paragraph at its own width, so that a text written
// at 76 columns does not leave a word or two on every other line of a narrower
// box. Apart from line ends, every byte of the text is shown as it is.
// Without a display: the backend shows what this gives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The column the writer's editor wrapped `text` at: the width, in characters,
// of its longest line that holds a space between words; 0 when that is no
// usual wrap column (60 to 100), as in a text with a paragraph on each line.
[[nodiscard]] std::size_t WrapColumn(std::string_view text);

// `text` as the box shows it, with LF line ends (CR LF and LF end a line):
// within a paragraph wrapped at WrapColumn, a line end where the next line's
// first word would not have fitted becomes a space, unless the next line is
// indented or starts a list item. A line longer than `longest_line` bytes
// (at least 1) is then broken at its last space within that length, which
// becomes the line end, or, without one, between two characters: at the last
// boundary within that length, else after its first character.
[[nodiscard]] std::string TextForReading(std::string_view text, std::size_t longest_line);

}  // namespace platform

// Filling values into page titles and texts with the template language of
// FormatMessage: %1 to %99 insert the arguments as texts (%1!s! too), %% is a
// percent sign, %n a line break, %t a tab, %0 ends the text; other text is
// copied. A template that cannot be formatted (a "%" at the end, an insert
// without an argument, a result too long for the buffer) gives no text.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog/dialog.h"

namespace pages {

using FormatArguments = std::initializer_list<std::string_view>;

// The formatted text, or nothing when the template cannot be formatted into
// `buffer_size` characters (terminator included).
[[nodiscard]] std::optional<std::string> FormatMessageText(std::string_view text, FormatArguments arguments,
                                                           std::size_t buffer_size);

// Formats the text of the page (kDialogItself: its title) or of one of its
// controls in place; an unformattable text becomes empty. Nothing happens
// without a page or with a control it lacks.
void FormatWindowText(platform::Dialog* page, int id, FormatArguments arguments);

// Formats into `output` (which may hold the template itself); returns the
// characters written, or on failure the platform's last-error code with an
// empty output.
int FormatText(char* output, std::size_t size, const char* text, FormatArguments arguments);

// FormatText with a buffer of 256 characters; 0 on failure.
int FormatText256(char* output, const char* text, FormatArguments arguments);

}  // namespace pages

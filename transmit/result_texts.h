// What a channel stores as its result: the transmission library's result codes
// as texts ("ENOMODEM ;no modem was found"), and the Internet library's
// outcome turned into a text and the channel's result.
#pragma once

#include <cstdint>

#include "platform/base/fixed_text.h"

namespace transmit {

using ResultText = platform::FixedText<64>;

// The text of a modem or print code; a code the table does not know gives its
// digits followed by " ;unknown result code". The print table knows fewer codes.
void ModemResultText(std::int32_t code, ResultText& text);
void PrintResultText(std::int32_t code, ResultText& text);

inline constexpr int kInternetSuccess = 1;
inline constexpr int kInternetAccessError = -2;
inline constexpr int kInternetServerError = -3;
inline constexpr int kInternetErrorReply = -4;

// From one posting call's result and its status and reply texts (either may
// be null or empty): the text to store (cut to 63 characters) and 1, -2, -3 or -4.
int InternetResultText(std::int32_t library_result, const char* status_text,
                       const char* reply_text, ResultText& text);

}  // namespace transmit

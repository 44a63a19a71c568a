// The call of the Internet posting library's WirexTransmit. The library is
// named by the product's files, so it can be anyone's: the call runs in the
// posting helper (a program of ours installed beside this one), so that a
// crash, an abort or a hang inside the library gives the result -1 and the
// wizard goes on with what the customer typed. Status texts come back as the
// library reports them, and the program's windows stay live meanwhile.
#pragma once

#include <chrono>
#include <cstdint>

#include "libs/wirex/wirex.h"
#include "transmit/posting/posting_protocol.h"

namespace transmit {

inline constexpr char kPostingHelperName[] = "vexa_posting_helper";

// How long a call may take: the library's own limit for the whole exchange
// (65 seconds, as its header says) and a margin for starting and ending the
// helper.
[[nodiscard]] std::chrono::milliseconds PostingDeadline();

// Calls WirexTransmit of `request.library_file` (a full path) in the helper
// and waits for it, letting window events through. Each status text reaches
// `status_callback` (may be null) as it arrives. Returns the library's result
// with its status and reply texts in the two buffers of kWirexTextCapacity
// characters; or -1 when the helper cannot be started, ends without the whole
// outcome, says something malformed or is still running at `deadline`: the
// status text then says which, and has also gone to the callback. The helper,
// and anything it started, is ended and reaped before this returns.
[[nodiscard]] std::int32_t CallWirexInHelper(const PostingRequest& request,
                                             WirexStatusCallback status_callback, char* status_text,
                                             char* reply_text, std::chrono::milliseconds deadline);

}  // namespace transmit

// Printing a text file on the default CUPS destination and waiting for the job.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vexalb {

// A result code: 0 when the job completed; 101, 112, 113, 114 or 115 otherwise.
// A job that did not complete is cancelled, so a retry does not print twice.
[[nodiscard]] std::int32_t PrintTextFile(const std::string& path, std::chrono::seconds timeout);

}  // namespace vexalb

// Small programs that tests start through the platform: each records the
// arguments it was given, byte for byte, in a file beside itself, so a test can
// see exactly what reached it, and whether a shell took part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Writes `<directory>/<name>`: it records its arguments in `<directory>/<name>.args`,
// then ends with `exit_code`.
std::string WriteArgumentRecorder(const std::string& directory, std::string_view name, int exit_code = 0);

// The arguments the recorder at `program` received, once it has run; none if it
// has not run within a few seconds.
std::optional<std::vector<std::string>> RecordedArguments(const std::string& program);

// The file's bytes once it exists; none if it does not appear within a few seconds.
std::optional<std::string> ReadWhenPresent(const std::string& path);

// Whether this process still has a child (a zombie included) after giving the
// ones that are ending a few seconds to be reaped.
[[nodiscard]] bool ChildProcessesRemain();

}  // namespace testing_support

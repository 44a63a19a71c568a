// A library that crashes while it loads, as a broken posting library of a maker
// might: the checker must report it, and end only its helper.
#include <csignal>

namespace {

[[gnu::constructor]] void CrashOnLoad() { std::raise(SIGSEGV); }

}  // namespace

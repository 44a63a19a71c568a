// A starting point for a maker: a complete product folder that --check passes
// without errors. The settings file lists every key of the reference at its
// default, each with its comment; the maker then fills in the product's own.
#pragma once

#include <string>

namespace maker {

// privacy.txt's placeholder starts with this; the checker warns while it stands.
inline constexpr char kPrivacyPlaceholderMark[] = "REPLACE THIS TEXT";

struct NewProductOptions {
  std::string folder;   // must not exist, or be empty
  std::string company;  // the maker's name
  std::string product;  // the product's name
  std::string program;  // the installed program, linked as <folder>/vexa-register
  std::string posting_library;  // the installed posting library, linked as <folder>/libwirex.so
};

// Writes the folder; empty on success, else what went wrong (the folder is then
// left as far as it got, and nothing outside it is touched).
[[nodiscard]] std::string WriteNewProduct(const NewProductOptions& options);

// The settings file --new-product writes, for these names.
[[nodiscard]] std::string NewSettingsFile(const std::string& company, const std::string& product);

}  // namespace maker

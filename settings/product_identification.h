// The product identification that names the data store's directories, the
// three data-file locations built from it, and the maker's application list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/fixed_text.h"
#include "platform/base/win_types.h"

namespace settings {

using platform::FixedText;

struct RegistrationContext;

struct ProductIdentification {
  FixedText<256> company;
  FixedText<256> family;
  FixedText<256> product;
  FixedText<64> version;
  FixedText<64> product_identification_number;
};

// Reads section "Product Identification" of the settings file, or of the file
// its "file redirect" names (relative to the current directory). Returns the
// characters read; no existence test, so a missing file gives 0.
int ReadProductIdentification(const char* settings_file, ProductIdentification& record);

// A constant description of one data-file location.
struct DataFileLocation {
  std::int32_t kind;      // 1: a file path
  std::int32_t reserved;  // 0
  std::int32_t scope;     // 1 user, 2 local machine, 3 network: the store's base
  std::int32_t depth;     // identification members that become directories, 1 to 4
  const char* file_name;
};

inline constexpr DataFileLocation kVersionLevel{1, 0, 1, 4, "VEXA.INI"};
inline constexpr DataFileLocation kProductLevel{1, 0, 1, 3, "VEXA.INI"};
inline constexpr DataFileLocation kCompanyLevel{1, 0, 1, 1, "VEXA.INI"};
// The order in which the customer's record is looked for and saved.
inline constexpr const DataFileLocation* kDataFileLocations[] = {&kVersionLevel, &kProductLevel,
                                                                 &kCompanyLevel};

// Builds the location's path for `identification` into `path`. False (and an
// empty path) when the location is not a file path or the path does not fit.
bool ResolveLocation(char* path, std::size_t capacity, const DataFileLocation& location,
                     const ProductIdentification& identification);

// The directory name an identification value becomes. Values are kept as they
// stand except where they would leave the store: "/" and "%" are written as
// "%2F" and "%25", and a value of "." or ".." as "%2E" or "%2E%2E".
[[nodiscard]] std::string StoreDirectoryName(std::string_view value);

// Reads the identification from the settings file and resolves the version-level
// location into `path`, creating its directories. False when the identification
// yields no characters at all; the path then stays empty.
bool FindDataFilePath(RegistrationContext& context, char* path, std::size_t capacity);

// Creates every missing directory of the path's directory part. 0 on success,
// 3 when the path names no file or does not start at the root (a bare name or a
// relative path, for which nothing is created), otherwise the error of the
// creation that failed.
int CreateDirectoriesForFile(const char* path);

// Sets `value_name` as a 4-byte REG_DWORD in the application-list key of the
// product's SKU; the key is never created. True on success.
bool SetApplicationListValue(const RegistrationContext& context, const char* value_name,
                             std::uint32_t value);

}  // namespace settings

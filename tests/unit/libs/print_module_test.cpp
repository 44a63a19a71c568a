// The modem and print library finds its print module beside itself, and says
// "no printer" when it is not there, as with no scheduler.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "libs/vexalb32/vexalb32.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

using PrintTextFile = int32_t (*)(const char*, int32_t);

// The library as a copy in `folder`, loaded on its own.
class LoadedCopy {
 public:
  explicit LoadedCopy(const fs::path& folder) {
    const fs::path copy = folder / fs::path(VEXA_VEXALB32_LIBRARY).filename();
    fs::copy_file(VEXA_VEXALB32_LIBRARY, copy);
    handle_ = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  ~LoadedCopy() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  LoadedCopy(const LoadedCopy&) = delete;
  LoadedCopy& operator=(const LoadedCopy&) = delete;
  [[nodiscard]] PrintTextFile Print() const {
    return handle_ == nullptr ? nullptr : reinterpret_cast<PrintTextFile>(::dlsym(handle_, "VexalbPrintTextFile"));
  }

 private:
  void* handle_ = nullptr;
};

TEST(PrintModuleTest, WithoutItsModuleTheLibraryReportsNoPrinter) {
  testing_support::TempRoot folder;
  const std::string form = folder.File("form.txt");
  std::ofstream(form) << "form\n";
  const LoadedCopy library(folder.path());
  const PrintTextFile print = library.Print();
  ASSERT_NE(print, nullptr) << ::dlerror();
  EXPECT_EQ(print(form.c_str(), 1), VEXALB_ENOPRINTER);
}

// Loading the library alone does not bring the print system's client with it.
TEST(PrintModuleTest, TheLibraryDoesNotLoadThePrintClientUntilItPrints) {
  testing_support::TempRoot folder;
  const LoadedCopy library(folder.path());
  ASSERT_NE(library.Print(), nullptr) << ::dlerror();
  EXPECT_EQ(::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace

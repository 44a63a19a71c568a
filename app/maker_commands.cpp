#include "app/maker_commands.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/program_entry.h"
#include "libs/vexalb32/vexalb32.h"
#include "maker/check_report.h"
#include "maker/new_product.h"
#include "maker/product_check.h"
#include "platform/dialog/resource_module.h"
#include "platform/files/paths.h"
#include "platform/library/library.h"
#include "resources/program_resources.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: vexa-register --check [PRODUCT_DIR] [--json] [--online]\n"
    "       vexa-register --new-product DIR --company NAME --product NAME\n"
    "       vexa-register [/chained] [/nonregonly] [/reminder]   (the wizard)\n"
    "See man vexa-register.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vexa-register: %s\n%s", problem.c_str(), kUsage);
  return kUsageExitStatus;
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The name the folder's link to this program has, for "<name>.INI".
std::string ProgramNameIn(const std::string& folder) {
  std::error_code error;
  const std::string program = platform::ExecutablePath();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code same_error;
    if (fs::equivalent(entry.path(), program, same_error)) return entry.path().filename().string();
  }
  return "vexa-register";
}

int Check(const std::vector<std::string_view>& arguments) {
  maker::CheckOptions options;
  bool json = false;
  std::string folder;
  for (const std::string_view argument : arguments) {
    if (argument == "--json") json = true;
    else if (argument == "--online") options.online = true;
    else if (argument.substr(0, 1) == "-" || !folder.empty()) return Usage("--check takes one folder and --json or --online");
    else folder = argument;
  }
  // Without a folder: the one a run uses, the folder of the path the program was started by.
  std::string program_path;
  if (folder.empty()) {
    char started[platform::kMaxPath] = "";
    platform::GetModuleFileNameA(started, sizeof started);
    program_path = started;
    folder = fs::path(program_path).parent_path().string();
  } else {
    folder = platform::FullPath(folder);
    program_path = (fs::path(folder) / ProgramNameIn(folder)).string();
  }
  options.product_folder = folder;
  const std::string previous = platform::FullPath(".");
  char settings[platform::kMaxPath] = "";
  if (platform::SetCurrentDirectoryA(folder.c_str()) && FindSettingsFile(program_path.c_str(), settings, sizeof settings)) {
    options.settings_file = settings;
  }
  platform::SetCurrentDirectoryA(previous.c_str());
  const maker::CheckReport report = maker::CheckProduct(options);
  Print(json ? maker::ReportJson(report) : maker::ReportText(report));
  return report.ExitStatus();
}

int NewProduct(const std::vector<std::string_view>& arguments) {
  maker::NewProductOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if ((argument == "--company" || argument == "--product") && i + 1 < arguments.size()) {
      (argument == "--company" ? options.company : options.product) = arguments[++i];
    } else if (argument.substr(0, 1) == "-" || !options.folder.empty()) {
      return Usage("--new-product takes one folder, --company NAME and --product NAME");
    } else {
      options.folder = argument;
    }
  }
  if (options.folder.empty() || options.company.empty() || options.product.empty()) {
    return Usage("--new-product needs a folder, --company NAME and --product NAME");
  }
  // The installed program, and the posting library installed beside the modem-and-print library.
  options.program = platform::ExecutablePath();
  const std::string libraries =
      fs::path(platform::LoadedFileHolding(reinterpret_cast<const void*>(&VexalbBeginSession))).parent_path().string();
  options.posting_library = libraries + "/libwirex.so";
  const std::string problem = maker::WriteNewProduct(options);
  if (!problem.empty()) {
    std::fprintf(stderr, "vexa-register: %s\n", problem.c_str());
    return 1;
  }
  const std::string folder = platform::FullPath(options.folder);
  Print("Wrote the product " + options.product + " of " + options.company + " into " + folder +
        ".\nEdit vexa32.ini there, replace privacy.txt, side.bmp and offer.bmp, then run\n"
        "  vexa-register --check " + folder + "\nuntil it reports no errors.\n");
  return 0;
}

}  // namespace

std::optional<int> RunMakerCommand(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view command = argv[1];
  if (command != "--check" && command != "--new-product" && command != "--help") return std::nullopt;
  std::vector<std::string_view> arguments(argv + 2, argv + argc);
  if (command == "--help") {
    Print(kUsage);
    return 0;
  }
  // Templates and strings by id, as the wizard has them.
  platform::SetResourceModule(&resources::ProgramResources());
  return command == "--check" ? Check(arguments) : NewProduct(arguments);
}

}  // namespace app

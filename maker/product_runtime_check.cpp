// What a run needs at a customer's desk besides its files: the libraries the
// settings name (each tried in a helper process), the channels' addresses and
// numbers, and the data files it records in.
#include <filesystem>
#include <system_error>

#include "libs/vexalb32/print_module.h"
#include "libs/vexalb32/vexalb32.h"
#include "maker/check_steps.h"
#include "maker/library_check.h"
#include "platform/base/ascii_case.h"
#include "platform/files/paths.h"
#include "platform/library/library.h"
#include "platform/profile/profile_document.h"
#include "platform/system/system_info.h"
#include "settings/product_identification.h"
#include "transmit/leading_number.h"
#include "transmit/transmission_libraries.h"

namespace maker {
namespace {

namespace fs = std::filesystem;
using Outcome = LibraryCheckResult::Outcome;

// Loading takes a library a moment; a probe may take the posting library's own
// time-outs (65 seconds for a whole exchange) and a margin.
constexpr std::chrono::seconds kLoadDeadline{20};
// The longer deadline is only used when a probe address is passed to the helper.
constexpr std::chrono::seconds kProbeDeadline{80};

// A library named by the settings and one the program finds for itself are described the same way.
// A `line` of 0 sends reports to the library file instead of the settings, and an empty `file`
// means nothing was found to load.
struct NamedLibrary {
  const char* what;  // "The posting library"
  std::string name;  // as the product or the program names it
  std::string file;  // the file a run loads
  int line = 0;      // where the settings name it
  std::string fix;   // how to name a good one
};

// The file LoadLibraryA would load for `name`, or empty when there is none.
std::string LibraryFile(const std::string& name) {
  const std::string path = platform::FullPath(name);
  if (platform::RegularFileSize(path.c_str()) >= 0) return path;
  const std::string fallback = platform::SharedObjectName(path);
  if (!fallback.empty() && platform::RegularFileSize(fallback.c_str()) >= 0) return fallback;
  return {};
}

// Tries the library in the helper; true when it loaded. Every fault is reported.
bool TryLibrary(CheckContext& context, const NamedLibrary& library, const std::vector<std::string>& exports,
                const std::string& probe_url, LibraryCheckResult& result) {
  // A fault is reported at the settings line that names the library, when there is one; otherwise
  // it is reported at the library file.
  const std::string where = library.line > 0 ? context.settings_path : library.file;
  if (library.file.empty()) {
    context.Add(Severity::Error, "library-missing", where, library.line,
                std::string(library.what) + " \"" + library.name + "\" is not there (looked for " +
                    platform::FullPath(library.name) + (platform::SharedObjectName(library.name).empty()
                                                            ? ""
                                                            : " and " + platform::SharedObjectName(
                                                                            platform::FullPath(library.name))) +
                    ").",
                library.fix);
    return false;
  }
  // Loading and probing happen in a helper process, so a crash or a hang is seen as an outcome
  // rather than taking this checker down.
  result = CheckLibraryInHelper({library.file, exports, probe_url},
                                probe_url.empty() ? kLoadDeadline : kProbeDeadline);
  switch (result.outcome) {
    // The only outcome that returns true. The note names just the requested exports the helper
    // found.
    case Outcome::Loaded: {
      std::string found;
      for (const auto& [name, present] : result.exports) {
        if (present) found += (found.empty() ? "" : ", ") + name;
      }
      context.Add(Severity::Note, "library", library.file, 0,
                  std::string(library.what) + " loads" + (found.empty() ? "" : " and exports " + found) + ".");
      break;
    }
    case Outcome::NotLoaded:
      context.Add(Severity::Error, "library-refused", where, library.line,
                  std::string(library.what) + " " + library.file + " does not load: " + result.reason + ".",
                  library.fix);
      return false;
    case Outcome::Crashed:
      context.Add(Severity::Error, "library-crashed", where, library.line,
                  std::string(library.what) + " " + library.file + " crashes while it loads (" + result.reason +
                      "); in a run it would take the wizard down with it.",
                  library.fix);
      return false;
    case Outcome::TimedOut:
      context.Add(Severity::Error, "library-hangs", where, library.line,
                  std::string(library.what) + " " + library.file + " does not finish loading within " +
                      std::to_string(kLoadDeadline.count()) + " seconds.",
                  library.fix);
      return false;
    // No fix is offered, since the fault is in the helper and not in the library.
    case Outcome::NoHelper:
      context.Add(Severity::Error, "library-helper", where, library.line,
                  std::string(library.what) + " " + library.file + " could not be tried: " + result.reason +
                      " (it is installed beside the program).");
      return false;
  }
  return true;
}

// Returns the found flag of the first entry with that name, and false for a name that was never
// asked about.
bool HasExport(const LibraryCheckResult& result, const std::string& name) {
  for (const auto& [export_name, found] : result.exports) {
    if (export_name == name) return found;
  }
  return false;
}

struct Url {
  std::string scheme, host, port, path;
};

// scheme://host[:port][/path], as the posting library is handed it.
std::optional<Url> ParseUrl(std::string_view text) {
  const std::size_t separator = text.find("://");
  if (separator == std::string_view::npos || separator == 0) return std::nullopt;
  Url url;
  url.scheme = platform::FoldCase(text.substr(0, separator));
  std::string_view rest = text.substr(separator + 3);
  const std::size_t slash = rest.find('/');
  // With no slash, npos as the length takes the whole rest as the authority.
  std::string_view authority = rest.substr(0, slash);
  url.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = authority.substr(1, close - 1);
    authority.remove_prefix(close + 1);
    if (!authority.empty() && authority.front() != ':') return std::nullopt;
    if (!authority.empty()) url.port = authority.substr(1);
  } else {
    const std::size_t colon = authority.find(':');
    url.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) url.port = authority.substr(colon + 1);
  }
  return url;
}

bool IsLoopback(const std::string& host) {
  // The test is exact and case-sensitive: "localhost", "::1", or any address that starts with
  // "127.".
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// The host is folded to one case before the reserved names are matched. "api.example.com" is a
// placeholder, but "example.community" is not, since it matches none of the suffixes.
bool IsPlaceholderHost(const std::string& host) {
  const std::string folded = platform::FoldCase(host);
  const auto ends_with = [&](std::string_view suffix) {
    return folded.size() >= suffix.size() && folded.compare(folded.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends_with(".example") || ends_with(".invalid") || ends_with(".test") || folded == "example.com" ||
         ends_with(".example.com") || folded == "example.org" || ends_with(".example.org") ||
         folded == "example.net" || ends_with(".example.net");
}

// The checks run in order and each one ends the report: no probe export, a crash, no answer in
// time, a transport failure, then the answer itself.
void ReportProbe(CheckContext& context, const std::string& url, const LibraryCheckResult& result, int line) {
  const std::string& settings = context.settings_path;
  if (result.probe_export_missing) {
    context.Add(Severity::Note, "probe-unavailable", settings, line,
                "The posting library has no WirexProbe: --online cannot ask " + url + " whether a receiver answers.",
                "A posting library of your own can export WirexProbe as libs/wirex/wirex.h describes it.");
    return;
  }
  if (result.crashed_while_probing) {
    context.Add(Severity::Error, "library-crashed", settings, line,
                "The posting library crashed while it probed " + url + " (" + result.reason + ").");
    return;
  }
  if (result.probe_timed_out || !result.probe) {
    context.Add(Severity::Error, "receiver-unreachable", settings, line,
                "No receiver answered at " + url + " in time.",
                "Start the receiver there (vexa_receiver --listen ...), or write the address it listens at.");
    return;
  }
  const ProbeOutcome& probe = *result.probe;
  if (probe.result != 0) {
    context.Add(Severity::Error, "receiver-unreachable", settings, line,
                "No receiver answers at " + url + ": " + probe.status_text + ".",
                "Start the receiver there (vexa_receiver --listen ...), or write the address it listens at.");
    return;
  }
  const std::int32_t status = transmit::LeadingNumber(probe.status_text);
  // Ready means a 2xx status and a reply that starts with "0 ". "200 OK" with "0 receiver ready"
  // is ready. "404 Not Found" is an error, and "200 OK" with any other reply, or a 3xx status,
  // only gets a warning.
  const bool ready = status >= 200 && status < 300 && probe.reply_text.rfind("0 ", 0) == 0;
  if (ready) {
    context.Add(Severity::Note, "receiver-ready", settings, line,
                "A receiver answers at " + url + ": \"" + probe.reply_text + "\".");
  } else if (status >= 400) {
    context.Add(Severity::Error, "receiver-not-ready", settings, line,
                "A server answers at " + url + ", but no receiver: \"" + probe.status_text + "\"" +
                    (probe.reply_text.empty() ? "" : ", \"" + probe.reply_text + "\"") + ".",
                "Check the address's path (/cgi-bin/ipreg.exe) and that the receiver runs behind it.");
  } else {
    context.Add(Severity::Warning, "receiver-unknown", settings, line,
                "A server answers at " + url + " (\"" + probe.status_text + "\"), but not as a receiver does "
                "(\"0 receiver ready\"): a receiver of an older kind, or something else.");
  }
}

// The nearest folder of `path` that exists.
std::string ExistingFolder(std::string path) {
  std::error_code error;
  while (!path.empty()) {
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    if (fs::is_directory(path, error)) return path;
    if (path == "/") break;
  }
  return path;
}

}  // namespace

// One `result` is reused for every library. TryLibrary only fills it when a file was found, and
// returns false otherwise, so a stale result is never read.
void CheckLibraries(CheckContext& context) {
  const ProductReading& reading = context.reading;
  const transmit::TransmissionSettings& transmission = reading.transmission;

  // The posting library; with --online it also asks the receiver.
  NamedLibrary posting{"The posting library", transmission.internet_library_file.str(),
                       LibraryFile(transmission.internet_library_file.str()),
                       context.Line(transmit::kTransmissionSection, "IP post Lib"),
                       "Put the posting library there, or name it in [Transmission] IP post Lib (Wirex.dll finds "
                       "libwirex.so, a link to the installed one)."};
  LibraryCheckResult result;
  const std::string url = transmission.server_url.str();
  // The receiver's address is passed only under --online; without it, the helper only loads the
  // library.
  if (TryLibrary(context, posting, {transmit::kWirexTransmitExport}, context.online ? url : "", result)) {
    // The probe is reported only when the transmit export is there, since without it a run cannot
    // post anyway.
    if (!HasExport(result, transmit::kWirexTransmitExport)) {
      context.Add(Severity::Error, "library-export", context.settings_path, posting.line,
                  "The posting library " + posting.file + " has no export WirexTransmit: every Internet attempt "
                  "says \"An error occurred while trying to load internet transmission utilities.\"",
                  posting.fix);
    } else if (context.online) {
      ReportProbe(context, url, result, context.Line(transmit::kTransmissionSection, "URL"));
    }
  }

  // The questionnaire.
  const std::string questionnaire = reading.dialog.questionnaire_dll.str();
  const char* dialog = "Vexa Dialog GUI";
  // No library together with a survey switched off is the normal case and gets no report.
  if (questionnaire.empty()) {
    if (reading.do_survey == 1) {
      context.AddAtKey(Severity::Warning, "questionnaire-unnamed", "Vexa Client Program Info", "Do Survey",
                       "Do Survey is 1 but questionnaire DLL names no library: the questionnaire step is passed.",
                       "Name the library in [Vexa Dialog GUI] questionnaire DLL, or set Do Survey=0.");
    }
  } else {
    NamedLibrary library{"The questionnaire library", questionnaire, LibraryFile(questionnaire),
                         context.Line(dialog, "questionnaire DLL"),
                         "Put the questionnaire library there, or name it in [Vexa Dialog GUI] questionnaire DLL."};
    if (TryLibrary(context, library, {"DoSurvey", "DoSurveyV2"}, "", result)) {
      if (!HasExport(result, "DoSurvey") && !HasExport(result, "DoSurveyV2")) {
        context.Add(Severity::Error, "library-export", context.settings_path, library.line,
                    "The questionnaire library " + library.file + " has neither DoSurvey nor DoSurveyV2: the "
                    "questionnaire step is passed without a word.",
                    library.fix);
      } else if (reading.do_survey != 1) {
        context.AddAtKey(Severity::Warning, "questionnaire-off", "Vexa Client Program Info", "Do Survey",
                         "questionnaire DLL names a library, but Do Survey is not 1: it is loaded at every run and "
                         "never asked.",
                         "Write Do Survey=1 to run it, or empty questionnaire DLL.");
      }
    }
  }

  // The modem-and-print library the program runs with, and its print module.
  const std::string modem = platform::LoadedFileHolding(reinterpret_cast<const void*>(&VexalbBeginSession));
  if (!modem.empty()) {
    NamedLibrary library{"The modem-and-print library", modem, modem, 0,
                         "Install the program again: its own library is damaged."};
    if (TryLibrary(context, library,
                   {"VexalbBeginSession", "VexalbTransmitStamp", "VexalbStatusText", "VexalbStopTransfer",
                    "VexalbPrintTextFile"},
                   "", result)) {
      // Each requested export the library lacks gets its own error.
      for (const auto& [name, found] : result.exports) {
        if (!found) {
          context.Add(Severity::Error, "library-export", modem, 0,
                      "The modem-and-print library has no export " + name + ".", library.fix);
        }
      }
    }
    // The print module is only needed for the printed form, and is looked for beside the library.
    // An empty `file` makes TryLibrary report it as missing.
    if (reading.dialog.allow_mail_fax != 0) {
      const std::string module = fs::path(modem).parent_path() / vexalb::kPrintModuleName;
      NamedLibrary print{"The print module", module, platform::RegularFileSize(module.c_str()) >= 0 ? module : "",
                         0, "Install the program again: its print module is missing or damaged."};
      if (TryLibrary(context, print, {vexalb::kPrintModuleEntry}, "", result) &&
          !HasExport(result, vexalb::kPrintModuleEntry)) {
        context.Add(Severity::Error, "library-export", module, 0,
                    "The print module has no export " + std::string(vexalb::kPrintModuleEntry) +
                        ": printing finds no printer.",
                    print.fix);
      }
    }
  }
}

// Checks the switches and the client library first. Then it checks the address: whether the
// settings give one, whether it can be parsed, its scheme, its port, a placeholder host, plain
// http, and finally the path.
void CheckInternetChannel(CheckContext& context) {
  const transmit::TransmissionSettings& transmission = context.reading.transmission;
  const char* section = transmit::kTransmissionSection;
  const int line = context.Line(section, "URL");
  if (transmission.override_wininet_detect != 0) {
    context.AddAtKey(Severity::Warning, "internet-off", section, "override WININET detect",
                     "override WININET detect is on: every Internet attempt ends with \"WININET Required\".",
                     "Write override WININET detect=0.");
  } else if (!platform::InternetClientPresent()) {
    context.Add(Severity::Warning, "internet-client-missing", "", 0,
                "This machine has no Internet client library (libcurl): here every Internet attempt ends with "
                "\"WININET Required\". The package's dependencies bring it.");
  }
  const platform::ProfileRead* read = context.SettingsRead(section, "URL");
  // The address counts as the product's own only when the settings read of URL has a value that is
  // not blank. Otherwise `server_url` holds the built-in address.
  const bool own = read != nullptr && read->value && !platform::TrimProfileBlanks(*read->value).empty();
  const std::string url = transmission.server_url.str();
  if (!own) {
    context.AddAtKey(Severity::Warning, "url-default", section, "URL",
                     "[Transmission] URL is empty: registrations go to the program's built-in address " + url +
                         ", which belongs to no maker.",
                     "Write the address of your receiver: URL=https://registration.<your domain>/cgi-bin/ipreg.exe");
  }
  const std::optional<Url> parsed = ParseUrl(url);
  // A parse failure, an empty host or any whitespace ends the check, since the later tests need a
  // usable host.
  if (!parsed || parsed->host.empty() || url.find_first_of(" \t\r\n") != std::string::npos) {
    context.Add(Severity::Error, "url-invalid", context.settings_path, line,
                "\"" + url + "\" is no address the posting library can use.",
                "Write URL=https://<host>/cgi-bin/ipreg.exe");
    return;
  }
  if (parsed->scheme != "http" && parsed->scheme != "https") {
    context.Add(Severity::Error, "url-scheme", context.settings_path, line,
                "The posting library speaks http and https only, not " + parsed->scheme + ".",
                "Write URL=https://" + parsed->host + parsed->path);
    return;
  }
  if (!parsed->port.empty()) {
    const std::int32_t port = transmit::LeadingNumber(parsed->port);
    // The port must also read back the same, so "080", "+80" and "80x" are rejected along with 0
    // and 70000, while "8443" passes.
    if (port < 1 || port > 65535 || std::to_string(port) != parsed->port) {
      context.Add(Severity::Error, "url-invalid", context.settings_path, line,
                  "The port \"" + parsed->port + "\" of " + url + " is no port number.",
                  "Write a port from 1 to 65535, or none.");
      return;
    }
  }
  // Only the product's own address is tested; the built-in one has been reported already.
  if (own && IsPlaceholderHost(parsed->host)) {
    context.Add(Severity::Warning, "url-placeholder", context.settings_path, line,
                "The host " + parsed->host + " is reserved for examples: no receiver can be there.",
                "Write the address of your receiver.");
  }
  if (parsed->scheme == "http" && !IsLoopback(parsed->host)) {
    context.Add(Severity::Warning, "url-plain-http", context.settings_path, line,
                "Registrations go to " + parsed->host + " over plain http: names, addresses and e-mail addresses "
                "cross the network unencrypted.",
                "Use https (vexa_receiver --cert ... --key ...): URL=https://" + parsed->host +
                    (parsed->port.empty() ? "" : ":" + parsed->port) + parsed->path);
  }
  // Compared exactly, so a trailing slash or a change of case is also warned about.
  if (parsed->path != "/cgi-bin/ipreg.exe") {
    context.Add(Severity::Warning, "url-path", context.settings_path, line,
                "The address's path is " + parsed->path + "; vexa_receiver takes registrations at "
                "/cgi-bin/ipreg.exe only.",
                "Unless a server of your own listens there, end the address with /cgi-bin/ipreg.exe.");
  }
}

void CheckModemChannel(CheckContext& context) {
  const std::vector<std::string>& codes = context.country_codes;
  // The codes come from CheckCountryTable and are compared exactly, so "usa" does not offer the
  // modem.
  const bool offered = std::find(codes.begin(), codes.end(), "USA") != codes.end() ||
                       std::find(codes.begin(), codes.end(), "CAN") != codes.end();
  if (offered && context.reading.transmission.modem_phone_number.empty()) {
    context.AddAtKey(Severity::Warning, "modem-no-number", transmit::kTransmissionSection, "Modem Phone Number",
                     "The method page offers the modem to customers in the United States and Canada, but no number "
                     "is set: the modem dials nothing.",
                     "Write the registration line's number: Modem Phone Number=1-800-...");
  }
}

// Resolves the path of the data file at each of the three levels, records whether it exists and
// whether its nearest existing folder takes new files. Each folder that refuses is reported once,
// the registry's folder included.
void CheckDataFiles(CheckContext& context) {
  CheckReport& report = context.report;
  // The system root is set before the early return, so the report has it even without an
  // identification.
  report.system_root = platform::SystemRoot();
  const settings::ProductIdentification& id = context.reading.identification;
  if (id.company.empty() && id.family.empty() && id.product.empty() && id.version.empty() &&
      id.product_identification_number.empty()) {
    return;  // reported with the identification
  }
  // Ordered from version level to company level, and the report lists the files in that order.
  const struct {
    const char* level;
    const settings::DataFileLocation* location;
  } levels[] = {{"version", &settings::kVersionLevel},
                {"product", &settings::kProductLevel},
                {"company", &settings::kCompanyLevel}};
  std::vector<std::string> refused;
  for (const auto& level : levels) {
    char path[platform::kMaxPath];
    // A false result is taken to mean the path did not fit the buffer, and that level is then
    // skipped.
    if (!settings::ResolveLocation(path, sizeof path, *level.location, id)) {
      context.Add(Severity::Error, "data-path-too-long", context.settings_path,
                  context.lines.SectionLine("Product Identification"),
                  std::string("The ") + level.level + "-level data file's path under " + report.system_root +
                      " is longer than 259 bytes: a run records nothing there.",
                  "Shorten company, family, product or version.");
      continue;
    }
    // `writable` starts false and is then set from the nearest folder that exists, since the file
    // and its own folders may not have been made yet.
    DataFileState state{level.level, path, platform::FileExists(path), false};
    const std::string folder = ExistingFolder(path);
    state.writable = platform::MayCreateFilesIn(folder.c_str());
    if (!state.writable && std::find(refused.begin(), refused.end(), folder) == refused.end()) {
      refused.push_back(folder);
    }
    report.data_files.push_back(std::move(state));
  }
  // The customer's identifier and the registry values live beside the store.
  const std::string registry = report.system_root + "/registry/HKEY_LOCAL_MACHINE.ini";
  const std::string registry_folder = ExistingFolder(registry);
  if (!platform::MayCreateFilesIn(registry_folder.c_str()) &&
      std::find(refused.begin(), refused.end(), registry_folder) == refused.end()) {
    refused.push_back(registry_folder);
  }
  for (const std::string& folder : refused) {
    context.Add(Severity::Error, "data-not-writable", folder, 0,
                "This user cannot write in " + folder + ": a run on this machine loses its counters, the "
                "customer's answers and the registered flag, and asks again at every start.",
                "Give the user a writable system root: $VEXA_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/vexa.");
  }
}

// Warns when the folder's group or other-write bits are set, unless its status cannot be read. It
// also looks for an entry in the folder that is the same file as the running program.
void CheckProductFolder(CheckContext& context) {
  std::error_code error;
  const fs::perms permissions = fs::status(context.folder, error).permissions();
  if (!error && (permissions & (fs::perms::group_write | fs::perms::others_write)) != fs::perms::none) {
    context.Add(Severity::Warning, "folder-writable", context.folder, 0,
                "Others than its owner may write in the product's folder: whoever can decides which libraries "
                "the program loads.",
                "chmod go-w on the folder; it should be writable only by whoever installs the product.");
  }
  const std::string program = platform::ExecutablePath();
  bool linked = false;
  // If the folder cannot be listed, the iterator is at its end and no link is found.
  // fs::equivalent resolves both paths, so a symbolic or a hard link to the program counts.
  for (const fs::directory_entry& entry : fs::directory_iterator(context.folder, error)) {
    std::error_code same_error;
    if (fs::equivalent(entry.path(), program, same_error)) linked = true;
  }
  if (!linked) {
    context.Add(Severity::Note, "no-program-link", context.folder, 0,
                "The folder holds no link to this program (" + program + "): the product's installer and menu "
                "entry start the program through one, so that it runs from this folder.");
  }
}

}  // namespace maker

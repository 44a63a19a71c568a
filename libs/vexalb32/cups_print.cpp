#include "libs/vexalb32/cups_print.h"

#include <cups/cups.h>

#include <fstream>
#include <string_view>
#include <thread>

#include "libs/vexalb32/vexalb32.h"

namespace vexalb {
namespace {

using Clock = std::chrono::steady_clock;

bool MentionsNoPaper(std::string_view reasons) {
  return reasons.find("media-empty") != std::string_view::npos ||
         reasons.find("media-needed") != std::string_view::npos;
}

struct JobState {
  int state = 0;  // ipp_jstate_t, 0 when the scheduler did not say
  std::string reasons;
};

JobState QueryJob(int job_id) {
  JobState job;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/jobs/%d", job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (response == nullptr) return job;
  if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    job.state = ippGetInteger(state, 0);
  }
  if (ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
    for (int i = 0; i < ippGetCount(reasons); ++i) {
      if (const char* reason = ippGetString(reasons, i, nullptr)) (job.reasons += reason) += ',';
    }
  }
  ippDelete(response);
  return job;
}

struct PrinterState {
  bool stopped = false;
  std::string reasons;
};

PrinterState QueryPrinter(const char* name) {
  PrinterState printer;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
  if (dest == nullptr) return printer;
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  printer.stopped = state != nullptr && std::string_view(state) == "5";  // IPP_PSTATE_STOPPED
  if (reasons != nullptr) printer.reasons = reasons;
  cupsFreeDests(1, dest);
  return printer;
}

std::int32_t Abandon(const char* printer, int job_id, std::int32_t code) {
  cupsCancelJob2(CUPS_HTTP_DEFAULT, printer, job_id, 0);
  return code;
}

}  // namespace

std::int32_t PrintTextFile(const std::string& path, std::chrono::seconds timeout) {
  if (!std::ifstream(path, std::ios::binary).is_open()) return VEXALB_EACCESS;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) return VEXALB_ENOPRINTER;
  const std::string printer = dest->name;
  int num_options = 0;
  cups_option_t* options = nullptr;
  for (int i = 0; i < dest->num_options; ++i) {
    num_options = cupsAddOption(dest->options[i].name, dest->options[i].value, num_options, &options);
  }
  cupsFreeDests(1, dest);
  num_options = cupsAddOption("document-format", "text/plain", num_options, &options);
  const int job_id = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), path.c_str(),
                                    "Registration form", num_options, options);
  cupsFreeOptions(num_options, options);
  if (job_id <= 0) {
    switch (cupsLastError()) {
      case IPP_STATUS_ERROR_NOT_FOUND:
      case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      case IPP_STATUS_ERROR_INTERNAL:
        return VEXALB_ENOPRINTER;
      default:
        return VEXALB_EINOUT;
    }
  }

  const auto deadline = Clock::now() + timeout;
  while (true) {
    const JobState job = QueryJob(job_id);
    switch (job.state) {
      case IPP_JSTATE_COMPLETED:
        return VEXALB_SUCCESS;
      case IPP_JSTATE_STOPPED:
      case IPP_JSTATE_CANCELED:
      case IPP_JSTATE_ABORTED: {
        const bool no_paper = MentionsNoPaper(job.reasons) ||
                              MentionsNoPaper(QueryPrinter(printer.c_str()).reasons);
        return Abandon(printer.c_str(), job_id, no_paper ? VEXALB_ENOPAPER : VEXALB_EINOUT);
      }
      default: {
        // A printer that stopped holds the job back: say why instead of waiting.
        const PrinterState state = QueryPrinter(printer.c_str());
        if (state.stopped) {
          return Abandon(printer.c_str(), job_id,
                         MentionsNoPaper(state.reasons) ? VEXALB_ENOPAPER : VEXALB_EINOUT);
        }
        break;
      }
    }
    if (Clock::now() >= deadline) return Abandon(printer.c_str(), job_id, VEXALB_ETIMEOUT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace vexalb

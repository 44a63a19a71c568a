#include "transmit/result_texts.h"

#include <string>

#include "transmit/leading_number.h"

namespace transmit {
namespace {

enum class Tables { ModemOnly, ModemAndPrint };

struct ResultRow {
  std::int32_t code;
  const char* text;
  Tables tables;
};

constexpr ResultRow kResultRows[] = {
    {0, "0 ;successful transmission", Tables::ModemAndPrint},
    {101, "EACCESS ;can't find file", Tables::ModemAndPrint},
    {102, "EGENERIC ;undetermined error", Tables::ModemAndPrint},
    {103, "ENOPORTS ;can't find ports", Tables::ModemAndPrint},
    {104, "ENOMODEM ;no modem was found", Tables::ModemOnly},
    {105, "EMEMORY ;error during malloc()/free()", Tables::ModemAndPrint},
    {106, "ECONNECT ;error during connect process", Tables::ModemOnly},
    {107, "ELOGON ;error during logon process", Tables::ModemOnly},
    {108, "ETRANSMIT ;error during transmission", Tables::ModemOnly},
    {109, "EHANGUP ;error hanging up the phone", Tables::ModemOnly},
    {110, "EABORT ;process aborted", Tables::ModemAndPrint},
    {111, "ESIZE ;strlen( stamp ) > STAMPLEN", Tables::ModemAndPrint},
    {112, "ENOPRINTER ;no printer was found", Tables::ModemAndPrint},
    {113, "ENOPAPER ;printer out of paper", Tables::ModemAndPrint},
    {114, "EINOUT ;i/o error during print", Tables::ModemAndPrint},
    {115, "ETIMEOUT ;printer not responding", Tables::ModemAndPrint},
    {116, "EBUSY ;busy", Tables::ModemOnly},
    {117, "ENODIALTONE ;no dial tone", Tables::ModemOnly},
    {118, "ENOANSWER ;no answer", Tables::ModemOnly},
};

constexpr char kSuccessText[] = "0 ;successful transmission";

void ResultTextFrom(std::int32_t code, bool print, ResultText& text) {
  for (const ResultRow& row : kResultRows) {
    if (row.code != code) continue;
    if (print && row.tables == Tables::ModemOnly) break;
    text = row.text;
    return;
  }
  text = std::to_string(code) + " ;unknown result code";
}

std::string_view View(const char* text) { return text == nullptr ? "" : text; }

}  // namespace

void ModemResultText(std::int32_t code, ResultText& text) { ResultTextFrom(code, false, text); }
void PrintResultText(std::int32_t code, ResultText& text) { ResultTextFrom(code, true, text); }

int InternetResultText(std::int32_t library_result, const char* status_text,
                       const char* reply_text, ResultText& text) {
  const std::string_view status = View(status_text);
  const std::string_view reply = View(reply_text);
  if (library_result != 0) {
    text = std::to_string(library_result) + " ;internet access error";
    return kInternetAccessError;
  }
  if (!status.empty()) {
    const std::int32_t code = LeadingNumber(status);
    if (code >= 400 && code <= 599) {
      text = std::string(status) + "; internet server error";
      return kInternetServerError;
    }
  }
  if (!reply.empty() && LeadingNumber(reply) >= 400) {
    text = reply;
    return kInternetErrorReply;
  }
  text = kSuccessText;
  return kInternetSuccess;
}

}  // namespace transmit

#include "libs/vexalb32/status_texts.h"

#include "libs/vexalb32/vexalb32.h"

namespace vexalb {
namespace {

struct StatusRow {
  std::int32_t code;
  const char* text;
};

constexpr StatusRow kStatusTexts[] = {
    {VEXALB_STATUS_OPENING_PORT, "Opening the communications port."},
    {VEXALB_STATUS_RESETTING_MODEM, "Resetting the modem."},
    {VEXALB_STATUS_MODEM_READY, "The modem is ready."},
    {VEXALB_STATUS_LOGGING_ON, "Connected. Logging on to the registration host."},
    {VEXALB_STATUS_SENDING, "Sending the registration."},
    {VEXALB_STATUS_HANGING_UP, "Hanging up."},
    {VEXALB_STATUS_DELIVERED, "The registration was delivered."},
    {VEXALB_STATUS_REDIALING, "Dialing again."},
    {VEXALB_STATUS_DIALING, "Dialing the registration number."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EACCESS, "The registration file cannot be read."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EGENERIC, "The transfer settings are not valid."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ENOPORTS, "The communications port cannot be opened."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ENOMODEM, "The modem does not answer."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EMEMORY, "Out of memory."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ECONNECT, "No connection could be made."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ELOGON, "The registration host did not accept the logon."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ETRANSMIT, "The transfer failed or the line was lost."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EHANGUP, "The modem did not hang up."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EABORT, "The transmission was stopped."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ESIZE, "The registration file is too large."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_EBUSY, "The registration line is busy."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ENODIALTONE, "There is no dial tone."},
    {VEXALB_STATUS_FAILURE_BASE + VEXALB_ENOANSWER, "The registration number does not answer."},
};

}  // namespace

const char* StatusText(std::int32_t status_code) {
  for (const StatusRow& row : kStatusTexts) {
    if (row.code == status_code) return row.text;
  }
  return "";
}

}  // namespace vexalb

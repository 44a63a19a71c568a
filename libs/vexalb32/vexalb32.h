/* The modem-and-print library. Built as libvexalb32.so and linked normally;
 * each numbered entry of the original interface is one exported C function:
 *
 *   ordinal 23  VexalbBeginSession    ordinal 1  VexalbTransmitStamp
 *   ordinal 24  VexalbStatusText      ordinal 5  VexalbStopTransfer
 *   ordinal 4   VexalbPrintTextFile
 *
 * All calls block on the caller's thread; none lets an exception escape.
 *
 * Modem transfer (VexalbTransmitStamp)
 *   Port N is <system root>/dosdevices/comN when that exists, else /dev/ttyS(N-1);
 *   the system root is $VEXA_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/vexa.
 *   The port is set raw, 8N1, no flow control, at the given baud. A port that
 *   takes no byte of a write for 10 seconds counts as a lost line.
 *   1. "ATZ\r", expecting "OK" within 3 seconds (or the connect time, if shorter);
 *      one retry. No OK: VEXALB_ENOMODEM. Echoed commands and other lines are ignored.
 *   2. For each connect attempt (at least one): status 107, then "ATDT<dial string>\r"
 *      and up to the connect time (seconds) for the modem's answer:
 *        CONNECT -> logon;  BUSY -> VEXALB_EBUSY;  NO DIALTONE -> VEXALB_ENODIALTONE
 *        (not retried);  NO ANSWER -> VEXALB_ENOANSWER;  NO CARRIER, ERROR or no
 *        answer in time (the dialling is then cancelled with "\r") -> VEXALB_ECONNECT.
 *      The last attempt's code is the result. Only dialling characters
 *      (0-9 * # , ; ! @ W P T A-D, blank, "-", "(", ")") of the dial string are sent;
 *      a dial string with none gives VEXALB_ECONNECT without dialling.
 *   3. Logon: the library sends one line
 *        "LOGON <serial number> <stamp size in bytes> <XMODEM-1K|XMODEM>\r"
 *      (blanks and control characters of the serial number become "_") and waits
 *      for a line "ACCEPT" from the registration host (other lines, such as a
 *      banner, are skipped). "REFUSE <reason>", loss of the line or no ACCEPT
 *      within 10 seconds (or the connect time, if shorter): VEXALB_ELOGON.
 *      The host learns the true length here: XMODEM pads the last block with 0x1A.
 *   4. Transfer: protocol 2 is XMODEM-1K with CRC (1024-byte blocks while at
 *      least 1024 bytes remain, then 128-byte blocks; a receiver that asks for
 *      checksums gets 128-byte blocks); protocol 1 is classic XMODEM (128-byte
 *      blocks, checksum or CRC as the receiver asks). The first block goes as soon
 *      as the receiver asks; a receiver that asks again instead of answering it
 *      (it cleared its input too late) gets it again at once. Ten tries per
 *      block, ten seconds per answer. The whole logon and transfer must end within the
 *      connect time plus twice the file's line time (bytes x 10 / baud).
 *      Failure, a cancel from the receiver, "NO CARRIER" or a hung-up line:
 *      VEXALB_ETRANSMIT.
 *   5. Hang-up, whenever CONNECT was reached: 1.1 s of silence, "+++", up to 2 s
 *      for "OK", "ATH0\r" and up to 2 s for "OK". No OK to ATH0 after a delivered
 *      file: VEXALB_EHANGUP. After a failed logon or transfer (or a stop) the
 *      hang-up is still made but that failure's code is kept.
 *   A stamp file larger than block_size gives VEXALB_ESIZE, one that cannot be
 *   read VEXALB_EACCESS, a port that cannot be opened or set to the baud
 *   VEXALB_ENOPORTS, a protocol other than 1 or 2 VEXALB_EGENERIC.
 *   info_level and options are accepted and not used; instance and parent_window
 *   are not touched.
 *
 * Status codes (the callback's argument; texts from VexalbStatusText)
 *   0 means "still working": the callback gets it about ten times a second while
 *   the library waits, so the caller can keep its window alive and pass on a stop
 *   request; it has no text. 107 is dialling. 1 to 8 are the other stages; 1000
 *   plus a result code describes a failure just before the call returns.
 *
 * Printing (VexalbPrintTextFile)
 *   Prints the text file on the default CUPS destination (lpoptions, $PRINTER or
 *   $LPDEST, or the scheduler's default) and waits for the job to finish: up to
 *   120 seconds; no setting changes that.
 */
#ifndef VEXA_LIBS_VEXALB32_VEXALB32_H
#define VEXA_LIBS_VEXALB32_VEXALB32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VEXALB_EXPORT __attribute__((visibility("default")))
#else
#define VEXALB_EXPORT
#endif

/* Result codes of VexalbTransmitStamp and VexalbPrintTextFile. */
#define VEXALB_SUCCESS 0
#define VEXALB_EACCESS 101     /* the stamp or text file cannot be read */
#define VEXALB_EGENERIC 102    /* bad argument */
#define VEXALB_ENOPORTS 103    /* the port cannot be opened or set up */
#define VEXALB_ENOMODEM 104    /* no OK to ATZ */
#define VEXALB_EMEMORY 105     /* out of memory */
#define VEXALB_ECONNECT 106    /* NO CARRIER, ERROR, or no CONNECT in time */
#define VEXALB_ELOGON 107      /* the host refused the logon or did not answer */
#define VEXALB_ETRANSMIT 108   /* transfer failed or the line was lost */
#define VEXALB_EHANGUP 109     /* no OK after ATH0 */
#define VEXALB_EABORT 110      /* stopped by VexalbStopTransfer */
#define VEXALB_ESIZE 111       /* stamp file larger than block_size */
#define VEXALB_ENOPRINTER 112  /* no default destination, or no scheduler */
#define VEXALB_ENOPAPER 113    /* the printer stopped for want of paper */
#define VEXALB_EINOUT 114      /* the job was stopped, cancelled or aborted */
#define VEXALB_ETIMEOUT 115    /* the job did not finish in time */
#define VEXALB_EBUSY 116
#define VEXALB_ENODIALTONE 117
#define VEXALB_ENOANSWER 118

/* Status codes passed to the status callback. */
#define VEXALB_STATUS_WORKING 0
#define VEXALB_STATUS_OPENING_PORT 1
#define VEXALB_STATUS_RESETTING_MODEM 2
#define VEXALB_STATUS_MODEM_READY 3
#define VEXALB_STATUS_LOGGING_ON 4
#define VEXALB_STATUS_SENDING 5
#define VEXALB_STATUS_HANGING_UP 6
#define VEXALB_STATUS_DELIVERED 7
#define VEXALB_STATUS_REDIALING 8
#define VEXALB_STATUS_DIALING 107
#define VEXALB_STATUS_FAILURE_BASE 1000 /* + a result code */

/* VexalbStatusText writes at most this many characters plus a terminator. */
#define VEXALB_STATUS_TEXT_MAX 80

/* The status callback runs on the caller's thread, inside VexalbTransmitStamp.
 * It may call VexalbStatusText and VexalbStopTransfer; it must not start another
 * transfer. */
typedef void (*VexalbStatusCallback)(int32_t status_code);

/* Ordinal 23: resets the library's state (a stop request left from before is
 * forgotten). `reserved` is always 1. */
VEXALB_EXPORT void VexalbBeginSession(int32_t reserved);

/* Ordinal 1: delivers the stamp file over the modem as described above. The
 * texts are the caller's, read during the call only. Returns VEXALB_SUCCESS or a
 * VEXALB_E... code; VEXALB_EABORT after a stop request. */
VEXALB_EXPORT int32_t VexalbTransmitStamp(void* instance, void* parent_window,
                                          VexalbStatusCallback status_callback,
                                          int32_t info_level, const char* stamp_path,
                                          const char* dial_string, const char* serial_number,
                                          int32_t connect_attempts, int32_t connect_time,
                                          int32_t port, int32_t baud, int32_t protocol,
                                          int32_t block_size, int32_t options);

/* Ordinal 24: writes the text of a status code into `text`, which holds at least
 * VEXALB_STATUS_TEXT_MAX + 1 characters; an unknown code (and 0) gives "". */
VEXALB_EXPORT void VexalbStatusText(int32_t status_code, char* text);

/* Ordinal 5: asks the running transfer to stop; it ends with VEXALB_EABORT at
 * its next wait. Safe from the status callback and from any other thread. */
VEXALB_EXPORT void VexalbStopTransfer(void);

/* Ordinal 4: prints the text file at `path` on the default destination.
 * `reserved` is always 1. Returns VEXALB_SUCCESS when the job completed, else
 * VEXALB_EACCESS, VEXALB_ENOPRINTER, VEXALB_ENOPAPER, VEXALB_EINOUT or
 * VEXALB_ETIMEOUT. */
VEXALB_EXPORT int32_t VexalbPrintTextFile(const char* path, int32_t reserved);

#ifdef __cplusplus
}
#endif

#endif

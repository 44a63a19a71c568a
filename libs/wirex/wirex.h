/* The Internet posting library: posts a registration stamp file to the
 * registration server over HTTP or HTTPS and reports what the server said.
 * Built as libwirex.so, so the default library name "Wirex.dll" finds it.
 *
 * The exchange with the server
 *   One HTTP/1.1 POST to the server URL (normally ending in /cgi-bin/ipreg.exe)
 *   with "Content-Type: application/x-www-form-urlencoded" and the body
 *       version=<CGI protocol version>&stamp=<stamp file bytes>
 *   Both values are percent-encoded byte for byte (every byte other than
 *   A-Z a-z 0-9 - . _ ~ becomes %XX), so the stamp arrives unchanged. The server
 *   answers with an HTTP status and a text body whose first line begins with a
 *   decimal number: "0 registration received" when it kept the registration,
 *   "400 <reason>" (or another number of 400 or more) when it refused it.
 *
 *   HTTPS checks the server's certificate and host name against the system's
 *   trust store; SSL_CERT_FILE and SSL_CERT_DIR, when set, name the trust store
 *   instead. The system's proxy settings (http_proxy, https_proxy, no_proxy)
 *   apply. Time-outs: 15 seconds to connect, 65 seconds for the whole exchange
 *   ("just over 1 minute"); no setting changes them.
 *
 * The probe
 *   One HTTP/1.1 GET of the server URL with the query "probe" added
 *   (GET /cgi-bin/ipreg.exe?probe), registering nothing. A receiver answers
 *   "200 OK" with "Content-Type: text/plain" and a body whose first line is
 *   "0 receiver ready". Certificates, proxies and time-outs as for a post.
 */
#ifndef VEXA_LIBS_WIREX_WIREX_H
#define VEXA_LIBS_WIREX_WIREX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define WIREX_EXPORT __attribute__((visibility("default")))
#else
#define WIREX_EXPORT
#endif

/* Both text buffers hold this many characters, terminator included. */
#define WIREX_TEXT_CAPACITY 256

/* Called on the caller's thread while WirexTransmit runs: at each stage with a
 * short text ("Resolving the server name.", "Connecting to the server.",
 * "Sending the registration.", "Waiting for the server's reply.",
 * "Receiving the server's reply.", "Registration sent.", or the failure's
 * "<number> <description>"; when the server refused the registration, its
 * status line or reply line instead of "Registration sent."), and again about
 * four times a second
 * with the current text so the caller can keep its window alive. The text is at
 * most 255 characters, may be NULL, and lives only for the call: copy it. The
 * callback must not call WirexTransmit again. */
typedef void (*WirexStatusCallback)(const char* status_text);

/* Posts the stamp file at stamp_path to server_url.
 *
 * cgi_protocol_version, stamp_path, server_url: terminated texts the caller owns.
 * status_callback: may be NULL.
 * status_text, reply_text: caller-owned buffers of WIREX_TEXT_CAPACITY chars;
 *   they are always terminated on return (NULL buffers are skipped).
 *
 * Returns 0 when the exchange with the server took place, whatever the server
 * answered: status_text then begins with the HTTP status ("200 OK",
 * "404 Not Found") and reply_text holds the first line of the server's reply
 * (empty when the reply had no body). Otherwise returns an access-error number,
 * libcurl's error code (7 could not connect, 28 time-out, 35 TLS failure,
 * 56 connection reset, 60 untrusted certificate, 37 stamp file unreadable,
 * 43 a missing argument); status_text then holds that number, a blank and the
 * error's description, and reply_text is empty.
 *
 * Blocks until done; never lets an exception or a signal escape. */
WIREX_EXPORT int32_t WirexTransmit(const char* cgi_protocol_version, const char* stamp_path,
                                   const char* server_url,
                                   WirexStatusCallback status_callback, char* status_text,
                                   char* reply_text);

/* Asks whether a receiver answers at server_url, without registering
 * anything: the probe above. Buffers and the result as for WirexTransmit: 0
 * when the exchange took place, status_text then holding the HTTP status
 * ("200 OK") and reply_text the first line of the body ("0 receiver ready" from a
 * receiver); otherwise the access-error number with its description in
 * status_text. An optional export: the product checker asks a posting library
 * that lacks it nothing. Blocks until done. */
WIREX_EXPORT int32_t WirexProbe(const char* server_url, char* status_text, char* reply_text);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Validates one posted registration in layers. CheckRegistrationPost first checks the body size
 * and the media type, then decodes the form into a version and a stamp and checks the version. It
 * hands the stamp to ParseStamp, which walks it line by line and stops at the first bad line, and
 * finally requires each key of kRequiredKeys. Every refusal goes through Refuse, so the reply line
 * starts with the HTTP status. CappedBody gathers the body before the check and refuses to grow
 * past kMaxBodyBytes.
 */
#include "server/registration_post.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "libs/wirex/wirex_form.h"
#include "platform/base/ascii_case.h"

namespace receiver {
namespace {

// Keys and media types are ASCII: the receiver's locale decides nothing.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return platform::CompareIgnoringCase(a, b) == 0;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Only spaces and tabs are trimmed; line ends have already been removed by the caller.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Control bytes other than a tab mean the post is not a text file.
bool IsTextLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses bytes below 0x20 other than tab, and DEL. Bytes from 0x80 up pass here and are left
    // to IsUtf8.
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Each lead byte sets the sequence length and the second byte's bounds. E0 needs A0..BF (no
    // overlong three-byte forms), ED needs 80..9F (no surrogates), F0 needs 90..BF (no overlong
    // four-byte forms), and F4 needs 80..8F (nothing past U+10FFFF). C0, C1 and F5 upward are
    // refused outright.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else return false;
    // A sequence cut off by the end of the text is refused; since i < size, the subtraction cannot
    // wrap.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      // Only the second byte has a narrowed range; later bytes are plain continuation bytes,
      // 80..BF.
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

bool IsUserIdentifier(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (std::size_t i = 1; i < 37; ++i) {
    // Hyphens sit at positions 9, 14, 19 and 24, leaving groups of 8, 4, 4, 4 and 12 hex digits
    // between the braces. Hex letters in either case pass.
    const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
    if (hyphen ? text[i] != '-' : !IsHexDigit(text[i])) return false;
  }
  return true;
}

CheckResult Refuse(int status, std::string_view reason) {
  CheckResult result;
  result.http_status = status;
  // Refuse(413, "registration too large") gives the reply "413 registration too large".
  result.reply = std::to_string(status) + " " + std::string(reason);
  return result;
}

}  // namespace

StampParse ParseStamp(std::string_view stamp) {
  StampParse parse;
  bool in_stamp_section = false;
  bool seen_section = false;
  std::unordered_set<std::string> seen_keys;  // folded, so a key given twice is found at once
  while (!stamp.empty()) {
    const std::size_t end = stamp.find('\n');
    std::string_view line = stamp.substr(0, end);
    // Consumes the line and its LF; a last line without LF takes the rest. The CR is stripped
    // next, so CRLF and LF files both parse.
    stamp.remove_prefix(end == std::string_view::npos ? stamp.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The text and UTF-8 checks see the whole line before trimming, so a bad byte among leading
    // blanks still fails the stamp.
    if (!IsTextLine(line)) {
      parse.error = "stamp is not text";
      return parse;
    }
    if (!IsUtf8(line)) {
      parse.error = "stamp is not UTF-8 text";
      return parse;
    }
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        parse.error = "malformed section line";
        return parse;
      }
      // A second section header of any name, or a first one with another name, fails. The name is
      // trimmed and matched in any case, so "[ stamp ]" counts.
      if (seen_section || !EqualsIgnoringCase(Trim(line.substr(1, line.size() - 2)), "STAMP")) {
        parse.error = "stamp must hold the one section STAMP";
        return parse;
      }
      seen_section = in_stamp_section = true;
      continue;
    }
    if (!in_stamp_section) {
      parse.error = "entry outside section STAMP";
      return parse;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      parse.error = "malformed entry line";
      return parse;
    }
    // Checked before the new entry is added, so exactly kMaxStampKeys entries are allowed and the
    // 513th fails.
    if (parse.entries.size() == kMaxStampKeys) {
      parse.error = "stamp has more than " + std::to_string(kMaxStampKeys) + " keys";
      return parse;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (key.size() > kMaxKeyBytes) {
      parse.error = "stamp key longer than " + std::to_string(kMaxKeyBytes) + " bytes";
      return parse;
    }
    if (value.size() > kMaxValueBytes) {
      parse.error = "stamp value longer than " + std::to_string(kMaxValueBytes) + " bytes";
      return parse;
    }
    StampEntry entry{std::string(key), std::string(value)};
    // Duplicates are found on the folded key, so "Serial Number" and "serial number" in one stamp
    // clash.
    if (!seen_keys.insert(platform::FoldCase(entry.key)).second) {
      parse.error = "key given twice: " + entry.key;
      return parse;
    }
    parse.entries.push_back(std::move(entry));
  }
  if (!seen_section) {
    parse.error = "no section STAMP";
    return parse;
  }
  parse.ok = true;
  return parse;
}

bool CappedBody::Add(const char* data, std::size_t length) {
  // Written as length > cap - size so the sum cannot overflow; bytes_ never passes the cap, so the
  // subtraction cannot wrap. Once over_cap_ is set, even a zero-length piece is refused.
  if (over_cap_ || length > kMaxBodyBytes - bytes_.size()) {
    over_cap_ = true;
    return false;
  }
  bytes_.append(data, length);
  return true;
}

CheckResult CheckRegistrationPost(std::string_view content_type, std::string_view body) {
  if (body.empty()) return Refuse(400, "empty registration");
  // Oversize gets 413 before any decoding, so an over-long body is never decoded.
  if (body.size() > kMaxBodyBytes) return Refuse(413, "registration too large");
  // Parameters after ';', such as "; charset=UTF-8", are dropped, and the media type is compared
  // in any letter case.
  const std::string_view media_type = Trim(content_type.substr(0, content_type.find(';')));
  if (!EqualsIgnoringCase(media_type, "application/x-www-form-urlencoded")) {
    return Refuse(415, "registration must be form-encoded");
  }
  std::optional<wirex::PostBody> post = wirex::DecodePostBody(body);
  if (!post) return Refuse(400, "malformed registration form");
  if (post->version.empty() || post->version.size() > kMaxVersionBytes || !IsTextLine(post->version) ||
      !IsUtf8(post->version)) {
    return Refuse(400, "bad protocol version");
  }
  // The decoded stamp has its own cap. For example, a 100 KB body of unescaped text passes the
  // 197632-byte body cap, but its stamp exceeds 65536 bytes and gets 413.
  if (post->stamp.size() > kMaxStampBytes) return Refuse(413, "registration too large");
  StampParse parse = ParseStamp(post->stamp);
  if (!parse.ok) return Refuse(400, parse.error);
  // Each required key must be present with a non-empty value. The first one missing, in
  // kRequiredKeys order, is named in the reply.
  for (const std::string_view key : kRequiredKeys) {
    const auto found = std::find_if(parse.entries.begin(), parse.entries.end(),
                                    [&](const StampEntry& e) { return EqualsIgnoringCase(e.key, key); });
    if (found == parse.entries.end() || found->value.empty()) {
      return Refuse(400, "missing " + std::string(key));
    }
    // Only the identifier's form is checked; Serial Number and ProductVersion need only be
    // non-empty.
    if (key == "User Identification" && !IsUserIdentifier(found->value)) {
      return Refuse(400, "bad User Identification");
    }
  }
  CheckResult result;
  result.http_status = 200;
  result.reply = "0 registration received";
  // The stamp's posted bytes are kept alongside the parsed entries.
  result.registration = {std::move(post->version), std::move(post->stamp), std::move(parse.entries)};
  return result;
}

}  // namespace receiver

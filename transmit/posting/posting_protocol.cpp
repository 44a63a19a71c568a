#include "transmit/posting/posting_protocol.h"

#include <charconv>

namespace transmit {
namespace {

constexpr std::size_t kMaximumDigits = 4;
// The posting library's texts fill buffers of 256 characters.
constexpr std::size_t kTextLimit = 255;

std::size_t RequestMaximum(char tag) {
  switch (tag) {
    case 'L':
      return 4095;
    case 'V':
      return 15;
    case 'F':
      return 259;
    case 'U':
      return 255;
    default:
      return PostingRecordSplitter::kNoSuchTag;
  }
}

std::size_t ReportMaximum(char tag) {
  switch (tag) {
    case 'S':
    case 'T':
    case 'Y':
      return kTextLimit;
    case 'N':
      return 0;
    case 'C':
      return 11;  // "-2147483648"
    default:
      return PostingRecordSplitter::kNoSuchTag;
  }
}

std::string Record(char tag, std::string_view payload) {
  std::string record(1, tag);
  record += std::to_string(payload.size());
  record += ':';
  record += payload;
  return record;
}

bool HoldsZero(const std::string& payload) { return payload.find('\0') != std::string::npos; }

std::string_view Limited(std::string_view text) {
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  return text.substr(0, std::min(text.size(), kTextLimit));
}

}  // namespace

bool PostingRecordSplitter::Feed(std::string_view bytes, const RecordHandler& on_record) {
  for (const char byte : bytes) {
    if (malformed_) return false;
    switch (part_) {
      case Part::Tag:
        if (maximum_(byte) == kNoSuchTag) {
          malformed_ = true;
          break;
        }
        tag_ = byte;
        length_ = 0;
        digits_ = 0;
        payload_.clear();
        part_ = Part::Length;
        break;
      case Part::Length:
        if (byte == ':' && digits_ > 0) {
          if (length_ > maximum_(tag_)) {
            malformed_ = true;
            break;
          }
          part_ = Part::Payload;
        } else if (byte >= '0' && byte <= '9' && digits_ < kMaximumDigits &&
                   !(digits_ == 1 && length_ == 0)) {
          length_ = length_ * 10 + static_cast<std::size_t>(byte - '0');
          ++digits_;
        } else {
          malformed_ = true;
          break;
        }
        break;
      case Part::Payload:
        payload_.push_back(byte);
        break;
    }
    if (!malformed_ && part_ == Part::Payload && payload_.size() == length_) {
      part_ = Part::Tag;
      if (!on_record(tag_, payload_)) malformed_ = true;
    }
  }
  return !malformed_;
}

std::string EncodePostingRequest(const PostingRequest& request) {
  return Record('L', request.library_file) + Record('V', request.cgi_protocol_version) +
         Record('F', request.stamp_path) + Record('U', request.server_url);
}

std::optional<PostingRequest> DecodePostingRequest(std::string_view bytes) {
  PostingRequest request;
  std::string* const fields[] = {&request.library_file, &request.cgi_protocol_version, &request.stamp_path,
                                 &request.server_url};
  constexpr char kOrder[] = "LVFU";
  std::size_t next = 0;
  PostingRecordSplitter splitter(RequestMaximum);
  const bool well_formed = splitter.Feed(bytes, [&](char tag, const std::string& payload) {
    if (next >= 4 || tag != kOrder[next] || HoldsZero(payload)) return false;
    *fields[next++] = payload;
    return true;
  });
  if (!well_formed || next != 4 || !splitter.AtRecordStart()) return std::nullopt;
  return request;
}

std::string EncodePostingStatus(const char* text) {
  if (text == nullptr) return Record('N', "");
  return Record('S', Limited(text));
}

std::string EncodePostingOutcome(std::int32_t result, std::string_view status_text,
                                 std::string_view reply_text) {
  return Record('C', std::to_string(result)) + Record('T', Limited(status_text)) +
         Record('Y', Limited(reply_text));
}

PostingReportReader::PostingReportReader() : splitter_(ReportMaximum) {}

void PostingReportReader::Feed(std::string_view bytes, const StatusHandler& on_status) {
  if (malformed_) return;
  malformed_ = !splitter_.Feed(
      bytes, [&](char tag, const std::string& payload) { return Take(tag, payload, on_status); });
}

bool PostingReportReader::Take(char tag, const std::string& payload, const StatusHandler& on_status) {
  if (HoldsZero(payload)) return false;
  switch (stage_) {
    case Stage::Statuses:
      if (tag == 'S' || tag == 'N') {
        if (on_status) on_status(tag == 'S' ? payload.c_str() : nullptr);
        return true;
      }
      if (tag != 'C' || payload.empty()) return false;
      {
        const char* first = payload.data();
        const char* last = first + payload.size();
        // from_chars takes a sign only for "-"; "+" or blanks are not ours.
        const auto [end, error] = std::from_chars(first, last, result_);
        // Only the form the helper writes: no leading zeros, no "-0".
        if (error != std::errc() || end != last || std::to_string(result_) != payload) return false;
      }
      stage_ = Stage::StatusText;
      return true;
    case Stage::StatusText:
      if (tag != 'T') return false;
      status_text_ = payload;
      stage_ = Stage::ReplyText;
      return true;
    case Stage::ReplyText:
      if (tag != 'Y') return false;
      reply_text_ = payload;
      stage_ = Stage::Done;
      return true;
    case Stage::Done:
      return false;
  }
  return false;
}

}  // namespace transmit

// What the program and its posting helper say to each other over the helper's
// socket. Both directions are a sequence of records: one tag letter, the
// payload's length in decimal (one to four digits), ":", then the payload.
//
//   program -> helper, once each and in this order:
//     L the posting library's file   V the CGI protocol version
//     F the stamp file               U the server URL
//   helper -> program:
//     S a status text, or N a status call without a text, any number of times;
//     then once each and in this order:
//     C the call's result (decimal)  T the status text  Y the reply text
//
// Texts hold no zero byte and stay within their buffers' limits. Anything else
// (an unknown tag, a record too long, out of order or after the last) makes the
// stream malformed, and the reader says so instead of guessing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace transmit {

struct PostingRequest {
  std::string library_file;
  std::string cgi_protocol_version;
  std::string stamp_path;
  std::string server_url;
};

[[nodiscard]] std::string EncodePostingRequest(const PostingRequest& request);
// The request, or nothing when `bytes` is not exactly one well-formed request.
[[nodiscard]] std::optional<PostingRequest> DecodePostingRequest(std::string_view bytes);

// A status call's record; null gives the record of a call without a text.
[[nodiscard]] std::string EncodePostingStatus(const char* text);
[[nodiscard]] std::string EncodePostingOutcome(std::int32_t result, std::string_view status_text,
                                               std::string_view reply_text);

// Splits a stream into records as it arrives, in pieces of any size. Each tag
// has its longest payload; an unknown tag or a longer record is malformed.
class PostingRecordSplitter {
 public:
  using MaximumLength = std::size_t (*)(char tag);  // kNoSuchTag for a tag it does not know
  static constexpr std::size_t kNoSuchTag = static_cast<std::size_t>(-1);
  using RecordHandler = std::function<bool(char tag, const std::string& payload)>;

  explicit PostingRecordSplitter(MaximumLength maximum) : maximum_(maximum) {}
  // Hands each completed record to `on_record`, which returns false to refuse
  // it. False once the stream is malformed; nothing more is read then.
  bool Feed(std::string_view bytes, const RecordHandler& on_record);
  // No record is half read.
  [[nodiscard]] bool AtRecordStart() const { return part_ == Part::Tag; }

 private:
  enum class Part { Tag, Length, Payload };
  MaximumLength maximum_;
  Part part_ = Part::Tag;
  char tag_ = 0;
  std::size_t length_ = 0;
  std::size_t digits_ = 0;
  std::string payload_;
  bool malformed_ = false;
};

// Reads the helper's records as they arrive.
class PostingReportReader {
 public:
  using StatusHandler = std::function<void(const char* text)>;

  PostingReportReader();
  // Takes the next bytes; every status record they complete is handed to
  // `on_status` at once (null for a call without a text). Does nothing more
  // once the stream is malformed.
  void Feed(std::string_view bytes, const StatusHandler& on_status);

  [[nodiscard]] bool Malformed() const { return malformed_; }
  // The outcome arrived whole and nothing came after it.
  [[nodiscard]] bool Complete() const {
    return !malformed_ && stage_ == Stage::Done && splitter_.AtRecordStart();
  }

  [[nodiscard]] std::int32_t result() const { return result_; }
  [[nodiscard]] const std::string& status_text() const { return status_text_; }
  [[nodiscard]] const std::string& reply_text() const { return reply_text_; }

 private:
  enum class Stage { Statuses, StatusText, ReplyText, Done };
  bool Take(char tag, const std::string& payload, const StatusHandler& on_status);

  PostingRecordSplitter splitter_;
  Stage stage_ = Stage::Statuses;
  bool malformed_ = false;
  std::int32_t result_ = 0;
  std::string status_text_;
  std::string reply_text_;
};

}  // namespace transmit

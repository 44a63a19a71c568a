#include "platform/window/tour_answers.h"

#include <charconv>

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The first word and the rest, trimmed.
std::pair<std::string_view, std::string_view> Word(std::string_view text) {
  text = Trim(text);
  const std::size_t end = text.find_first_of(" \t");
  if (end == std::string_view::npos) return {text, {}};
  return {text.substr(0, end), Trim(text.substr(end))};
}

bool Number(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseAction(std::string_view text, TourAction& action) {
  using Kind = TourAction::Kind;
  const auto [verb, rest] = Word(text);
  struct Plain {
    std::string_view verb;
    Kind kind;
  };
  for (const Plain plain : {Plain{"enter", Kind::Enter}, Plain{"escape", Kind::Escape},
                            Plain{"close", Kind::Close}, Plain{"ok", Kind::Ok},
                            Plain{"wait-raised", Kind::WaitRaised},
                            Plain{"wait-closed", Kind::WaitClosed}, Plain{"picture", Kind::Picture}}) {
    if (verb == plain.verb) {
      action = {plain.kind, 0, {}};
      return rest.empty();
    }
  }
  if (verb == "wait-file") {
    action = {Kind::WaitFile, 0, std::string(rest)};
    return !rest.empty();
  }
  const Kind kind = verb == "type"     ? Kind::Type
                    : verb == "click"  ? Kind::Click
                    : verb == "choose" ? Kind::Choose
                                       : Kind::Expect;
  if (verb != "type" && verb != "click" && verb != "choose" && verb != "expect") return false;
  const auto [id, argument] = Word(rest);
  action = {kind, 0, std::string(argument)};
  if (!Number(id, action.control)) return false;
  // A click takes no text; choosing and expecting need one. Typing nothing is allowed.
  if (kind == Kind::Click) return argument.empty();
  if (kind == Kind::Choose || kind == Kind::Expect) return !argument.empty();
  return true;
}

}  // namespace

bool ParseTourAnswers(std::string_view text, TourAnswers& answers, std::string& error) {
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t bar = line.find('|');
    const std::string_view page = Trim(line.substr(0, bar));
    int id = 0;
    if (page != "message" && (!Number(page, id) || id <= 0)) {
      error = "line " + std::to_string(line_number) + ": a page is a dialog id or \"message\"";
      return false;
    }
    TourAnswer answer{line_number, {}};
    std::string_view rest = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    while (!rest.empty()) {
      const std::size_t next = rest.find('|');
      TourAction action{TourAction::Kind::Close, 0, {}};
      if (!ParseAction(rest.substr(0, next), action)) {
        error = "line " + std::to_string(line_number) + ": cannot read \"" + std::string(Trim(rest.substr(0, next))) +
                "\"";
        return false;
      }
      answer.actions.push_back(std::move(action));
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    answers.pages[id].push_back(std::move(answer));
  }
  return true;
}

}  // namespace platform

// What the user does on each page of an offscreen tour, as data: one line per
// showing of a page, in the order the pages show; a page's lines are used in
// turn each time it shows again.
//
//   # a comment
//   116     | click 532 | click 1
//   669     | choose 413 United States | click 1
//   625     | type 422 Ada | type 423 Lovelace | enter
//   message | ok
//
// The page is a dialog id, or "message" for a message box. The actions:
//   type ID TEXT     types TEXT into edit ID, key by key
//   click ID         clicks button, check box or radio button ID (or a static that answers clicks)
//   choose ID ENTRY  picks ENTRY of drop-down list ID (letter case ignored)
//   enter, escape    presses the key
//   close            the window's close box
//   ok               presses a message box's button
//   wait-raised      holds the page until another start of the program brought it to the front
//   wait-file PATH   holds the page until PATH exists (a relative PATH is the caller's), so
//                    that whoever runs the tour can change the world behind the page first
//   wait-closed      holds on until the window closes by itself (a status window)
//   picture          takes one more picture of the page as it is now (what was typed, chosen),
//                    named NN-<page>-now.png
//   expect ID TEXT   checks that control ID's text begins with TEXT; the tour reports it otherwise
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TourAction {
  enum class Kind { Type, Click, Choose, Enter, Escape, Close, Ok, WaitRaised, WaitFile, WaitClosed, Picture, Expect };
  Kind kind;
  int control = 0;
  std::string text;
};

struct TourAnswer {
  int line = 0;  // where it stands in the file
  std::vector<TourAction> actions;
};

// The page key of a message box.
inline constexpr int kTourMessageBox = 0;

struct TourAnswers {
  std::map<int, std::vector<TourAnswer>> pages;  // by dialog id, in file order
};

// Reads the answers; false with a message naming the line on a malformed one.
bool ParseTourAnswers(std::string_view text, TourAnswers& answers, std::string& error);

}  // namespace platform

// What the Qt backend's tests share: finding a page and its controls, acting
// on a modal page while its loop runs, and checking what a page shows: that no
// control covers another and that no text is cut.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/qt/qt_page.h"

namespace testing_support {

// The top-level page of a template that is open now, or null.
[[nodiscard]] platform::QtPage* OpenPage(int template_id);

// Runs `act` on the page once it is shown and active, while the page's own loop runs.
void WhenShown(int template_id, std::function<void(platform::QtPage&)> act);

[[nodiscard]] QWidget* Control(platform::QtPage& page, int id);

// How many lines a text document wraps a text into at `width`: at word
// boundaries, and inside a word longer than a line. An independent measure
// of what a static needs.
[[nodiscard]] int LinesOf(const QString& text, const QFont& font, int width);

// What is wrong with what the page shows now, one line each: a visible
// control outside the page or over another (a group box and what it holds
// excepted), a group box's title over its content, a static whose text
// needs more lines than it has, a button or box whose text is wider than it.
[[nodiscard]] std::vector<std::string> LayoutProblems(platform::QtPage& page);

}  // namespace testing_support

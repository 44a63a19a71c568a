// The offscreen tour: plays tour answers (platform/window/tour_answers.h) onto
// the real Qt pages as they show, and saves a picture of every page and
// message box it passes, numbered in order, with an index "tour.txt" beside
// them. A page without an answer gets its close box (a message box its
// button), so every tour comes to an end. This header names no Qt type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/qt/qt_windows.h"
#include "platform/window/tour_answers.h"

namespace platform {

struct TourReport {
  int pictures = 0;
  std::vector<std::string> problems;  // a page without an answer, an action that could not be done
  std::vector<std::string> unused;    // answers for pages that never showed
};

class QtTour {
 public:
  // Starts watching for pages; needs the application object and the window backend.
  QtTour(TourAnswers answers, std::string picture_folder, const QtWindowBackend& windows);
  ~QtTour();
  QtTour(const QtTour&) = delete;
  QtTour& operator=(const QtTour&) = delete;

  [[nodiscard]] TourReport Report() const;

  class Player;

 private:
  std::unique_ptr<Player> player_;
};

}  // namespace platform

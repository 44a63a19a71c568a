// A template of the program filled in as its page fills it, on the Qt
// backend: the side picture, the names in every "%1", and, when asked, every
// control shown or the longest texts the product's files can give. The
// template viewer and the screenshot tests show pages this way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

namespace testing_support {

enum class Filling {
  AsStarted,  // the template's own state
  AllShown,   // every control shown and enabled, empty statics with a sample text
  LongTexts,  // every control shown, each text from the product's files as long as they allow
};

struct ProductNames {
  std::string product;
  std::string company;
  std::string brand;
};

// The limits of the product's files: the longest names and texts a page can be given.
[[nodiscard]] ProductNames LongestNames();
[[nodiscard]] std::string LongestText(std::size_t bytes);

// Whether a template shows a name or a text of the product's files.
[[nodiscard]] bool ShowsProductTexts(const platform::DialogTemplate& source);

class FilledTemplate {
 public:
  // `settings` is the product's settings file (its side picture), `offer_picture` the final offer's.
  FilledTemplate(int template_id, const ProductNames& names, const std::string& settings,
                 const std::string& offer_picture, Filling filling);
  ~FilledTemplate();
  FilledTemplate(const FilledTemplate&) = delete;
  FilledTemplate& operator=(const FilledTemplate&) = delete;

  // Null when the page could not be made.
  [[nodiscard]] platform::Dialog* Page() const { return page_; }
  // The ids of the clicks the page got (BN_CLICKED and STN_CLICKED), in order.
  [[nodiscard]] const std::vector<int>& Commands() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  platform::Dialog* page_ = nullptr;
};

}  // namespace testing_support

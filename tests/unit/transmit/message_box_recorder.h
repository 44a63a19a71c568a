// The message boxes the code under test showed, in order. Stands in for the
// window layer's message box in this test program, which has no window layer.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct RecordedMessageBox {
  void* owner;
  std::string text;
  bool has_caption;
  std::string caption;
  unsigned type;
};

std::vector<RecordedMessageBox>& RecordedMessageBoxes();

}  // namespace testing_support

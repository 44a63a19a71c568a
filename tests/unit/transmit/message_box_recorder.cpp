#include "tests/unit/transmit/message_box_recorder.h"

#include "platform/dialog/message_box.h"

namespace testing_support {

std::vector<RecordedMessageBox>& RecordedMessageBoxes() {
  static std::vector<RecordedMessageBox> boxes;
  return boxes;
}

}  // namespace testing_support

namespace platform {

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type) {
  testing_support::RecordedMessageBoxes().push_back(
      {owner, text == nullptr ? "" : text, caption != nullptr, caption == nullptr ? "" : caption,
       type});
  return kIdOk;
}

}  // namespace platform

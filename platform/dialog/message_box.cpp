// In a file of its own, so that a test program that supplies its own
// MessageBoxA links without this one.
#include "platform/dialog/message_box.h"

#include "platform/dialog/dialog.h"

namespace platform {

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type) {
  DialogBackend* backend = CurrentDialogBackend();
  if (backend == nullptr || QuitPosted()) return 0;
  return backend->ShowMessageBox(static_cast<Dialog*>(owner), text != nullptr ? text : "",
                                 caption != nullptr ? caption : "Error", type);
}

}  // namespace platform

#include "pages/privacy_page.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string_view>

#include "pages/format_text.h"
#include "pages/page_frame.h"
#include "platform/base/fixed_text.h"
#include "platform/dialog/message_box.h"
#include "platform/files/file_reader.h"
#include "resources/control_ids.h"

namespace pages {
namespace {

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;

void Report(Dialog* owner, const char* text) { platform::MessageBoxA(owner, text, nullptr, platform::kMbOk); }

class PrivacyPage {
 public:
  INT_PTR operator()(Dialog& page, const DialogMessage& message) {
    switch (message.event) {
      case DialogEvent::InitDialog: {
        const auto* context = static_cast<const settings::RegistrationContext*>(message.param);
        if (StartPage(page, context, bitmap_)) {
          FormatWindowText(&page, resources::kPrivacyGroup, {context->dialog_settings.company_name.view()});
          LoadPrivacyText(page, resources::kPrivacyText);
        }
        return 1;
      }
      case DialogEvent::Command:
        switch (message.id) {
          case resources::kIdOk:
          case resources::kIdCancel:
          case resources::kIdcBack:
            page.End(message.id);
            return 1;
          default:
            return 0;
        }
      default:
        return CommonPageMessage(page, message, bitmap_);
    }
  }

 private:
  SideBitmap bitmap_;
};

}  // namespace

PageResult ShowPrivacyPage(Dialog* parent, settings::RegistrationContext* context) {
  if (context == nullptr) return PageResult::Failed;
  PrivacyPage page;
  return RunPage(parent, resources::kDialogPrivacy, std::ref(page), context);
}

int LoadPrivacyText(Dialog& page, int edit_id) {
  platform::FileReader file(kPrivacyFile);
  if (!file.IsOpen()) {
    Report(&page, "File open failed.");
    return 0;
  }
  const long long size = file.Size();
  if (size < 0) {
    Report(nullptr, "GetFileSize failed!");
    return 0;
  }
  const std::size_t wanted =
      std::min(static_cast<unsigned long long>(size), static_cast<unsigned long long>(kLargestPrivacyText));
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[wanted + 1]);
  if (!buffer) {
    Report(nullptr, "GlobalAlloc failed!");
    return 0;
  }
  const std::size_t read = file.Read(buffer.get(), wanted);
  if (read == 0) {
    Report(&page, "Zero bytes read.");
    return 0;
  }
  buffer[read] = '\0';
  // The edit takes a C string: a zero byte in the file ends the text there.
  std::string_view text(buffer.get());
  if (static_cast<unsigned long long>(size) > wanted && text.size() == read) {
    text = text.substr(0, platform::Utf8CompleteLength(text));  // never end inside a character
  }
  page.SetText(edit_id, text);
  return 1;
}

}  // namespace pages

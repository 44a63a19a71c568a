// The window layer and the profile functions that the plug-ins the program
// loads (the questionnaire library) call back into. The program exports its
// symbols; naming these here keeps them in the program even where the
// program itself does not call them.
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/profile/private_profile.h"

namespace {

[[gnu::used]] const void* const kPluginEntries[] = {
    reinterpret_cast<const void*>(&platform::DialogBoxParam),
    reinterpret_cast<const void*>(&platform::DialogBoxIndirectParam),
    reinterpret_cast<const void*>(&platform::CreateDialogParam),
    reinterpret_cast<const void*>(&platform::CreateDialogIndirectParam),
    reinterpret_cast<const void*>(&platform::DestroyDialog),
    reinterpret_cast<const void*>(&platform::SimpleMessageDialogProc),
    reinterpret_cast<const void*>(&platform::IsChecked),
    reinterpret_cast<const void*>(&platform::MessageBoxA),
    reinterpret_cast<const void*>(&platform::GetPrivateProfileStringA),
    reinterpret_cast<const void*>(&platform::GetPrivateProfileIntA),
    reinterpret_cast<const void*>(&platform::WritePrivateProfileStringA),
};

}  // namespace

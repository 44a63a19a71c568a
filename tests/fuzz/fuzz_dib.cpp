// Any bytes as a bitmap file: reading, the palette and painting into the side
// panel (centred, so large pictures are clipped on every side) stay inside the
// block, and a block that is read always describes a header and table inside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pages/dib.h"
#include "pages/side_bitmap.h"
#include "platform/dialog/scripted_player.h"
#include "resources/control_ids.h"
#include "resources/program_resources.h"

namespace {
// Each input is written here and read back as a bitmap file; the file goes when the run ends.
std::string g_path;
void RemoveInputFile() { std::remove(g_path.c_str()); }
}  // namespace

// The program's pages are found through its module, as after the program's start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetResourceModule(&resources::ProgramResources());
  g_path = "/tmp/fuzz_dib_" + std::to_string(getpid()) + ".bmp";
  std::atexit(RemoveInputFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = g_path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  pages::SideBitmap record;
  record.bitmap_file = path;
  pages::LoadFixedSideBitmap(nullptr, resources::kIdcSideBitmap, record);
  if (!record.bitmap.empty() && !pages::DescribeDib(record.bitmap).valid) std::abort();
  if (record.bitmap.empty() && !record.palette.empty()) std::abort();

  platform::ScriptedPlayer player;
  player.OnPage(resources::kDialogLater).Paint().CloseWindow();
  platform::DialogBoxParam(
      nullptr, resources::kDialogLater,
      [&record](platform::Dialog& page, const platform::DialogMessage& message) -> platform::INT_PTR {
        if (message.event == platform::DialogEvent::Paint) pages::PaintSideBitmap(page, resources::kIdcSideBitmap, record);
        if (message.event == platform::DialogEvent::Close) page.End(platform::kIdCancel);
        return 0;
      },
      nullptr);
  return 0;
}

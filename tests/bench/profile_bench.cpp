// How the profile layer performs on what the program does with it: the start-up
// reads and the end-of-run saves, one large file read once then many times, and
// what parsing and the cache cost in time and memory for files of every shape.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/profile/private_profile.h"
#include "platform/profile/profile_document.h"
#include "platform/profile/profile_store.h"
#include "platform/system/system_info.h"
#include "settings/registration_context.h"

// Every allocation of this program is counted, so that a benchmark can report
// how much memory a step holds and how much it needed at its peak.
namespace {
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  live_bytes += ::malloc_usable_size(block);
  peak_bytes = std::max(peak_bytes, live_bytes);
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  live_bytes -= ::malloc_usable_size(block);
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

struct BenchRoot {
  BenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    platform::SystemOverrides overrides;
    overrides.root = path;
    platform::SetSystemOverrides(overrides);
  }
  ~BenchRoot() { std::filesystem::remove_all(path); }
  std::string path;
};

void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A settings file of about 2 KB as a product ships it.
std::string SettingsFile() {
  return "[Vexa Dialog GUI]\r\nProduct Name=Acme Editor Deluxe\r\nProduct Parent=Acme Tools\r\n"
         "Product Family=Tools\r\nCompany Name=Acme Software\r\nBrand Name=Acme\r\n"
         "Program Manager Group Name=Acme\r\nProgram Manager Icon Name=Acme Editor\r\n"
         "Insist On EMail=0\r\ntrial variant=0\r\nallow Mail/FAX=1\r\nno mail variant=\r\n"
         "bitmap variant=QH\r\nquestionnaire DLL=\r\nquestionnaire section name=STAMP\r\n"
         "[Product Identification]\r\ncompany=Acme\r\nfamily=Tools\r\nproduct=Editor\r\n"
         "version=2.0\r\nproduct identification number=ED-2000-US\r\n"
         "[Product Identification Addenda]\r\nrevision=b\r\n"
         "[Vexa Client Program Info]\r\nvexa exe type=WIN32\r\nvexa exe version=1.0.0.1\r\n"
         "launch count=0\r\ndisplay count=0\r\nregister count=0\r\nNo Vuvozeri=0\r\n"
         "Do Survey=0\r\nShow AOL=0\r\nAdult Product=0\r\n"
         "[Launch Control]\r\nonly if unregistered=0\r\nfrequency=3\r\nlimit=2\r\n"
         "[reminder dialog]\r\nactivate=1\r\noffer1_text=#IDS_INTRO_UPDATES#\r\n"
         "offer2_text=#IDS_INTRO_DISCOUNTS#\r\noffer3_text=Free tips every month.\r\n"
         "[bitmap]\r\nbitmap file=side.bmp\r\nalignment=center\r\nbackground=192,192,192\r\n"
         "[Basic User Info (Vexa)]\r\nemail contact=1\r\nmail contact=1\r\nphone contact=0\r\n"
         "email rental=0\r\nmail rental=0\r\nphone rental=0\r\nVuvozeri rental=0\r\n"
         "[Transmission]\r\nIP post Lib=Wirex.dll\r\nserver=https://registration.example/cgi-bin/ipreg.exe\r\n"
         "[intro dialog]\r\nwelcome text=Thank you for choosing %1. Please take a minute to "
         "register it so that we can keep you informed of updates and offers.\r\n"
         "[thankyou dialog]\r\nthank you text=Thank you for registering %1.\r\n"
         "; Comments and spare lines a maker leaves in the file.\r\n"
         "; ---------------------------------------------------------------\r\n"
         "; ---------------------------------------------------------------\r\n";
}

constexpr const char* kUserTextKeys[] = {
    "firstname", "middle initial", "lastname", "company", "address", "address2", "address3",
    "city", "Country", "country abbr", "state", "state abbr", "zip code", "phone",
    "phone extension", "dialout prefix", "use dialout prefix", "email", "email2", "Gender",
    "Address Type", "Phone Type", "Use"};

// Start-up reads every record, then the end of the run saves two records in
// three locations and flushes, as one run of the program does.
void BM_StartupWorkload(benchmark::State& state) {
  BenchRoot root;
  const std::string settings_file = root.path + "/product/vexa32.ini";
  Write(settings_file, SettingsFile());
  settings::RegistrationContext context;
  context.settings_path = settings_file;
  char data_file[260];
  settings::FindDataFilePath(context, data_file, sizeof data_file);
  Write(data_file, "[Basic User Info (Vexa)]\r\nfirstname=Ada\r\nlastname=Lovelace\r\n"
                   "country abbr=GBR\r\ncity=London\r\n[Product Info (Vexa)]\r\nVERSION=2.0.b\r\n");
  const settings::Flush flush = state.range(0) ? settings::Flush::Yes : settings::Flush::No;
  for (auto _ : state) {
    settings::ReadProductIdentification(settings_file.c_str(), context.product_identification);
    settings::FixedText<8> revision;
    settings::ReadRevision(revision, settings_file.c_str());
    settings::ReadClientProgramInfo(context.client_program_info, settings_file.c_str(), data_file,
                                    settings::SourceKind::IniFile);
    settings::ReadDialogSettings(context.dialog_settings, settings_file.c_str(),
                                 settings::SourceKind::IniFile);
    settings::ReadProductInfo(context.product_info, data_file, settings::SourceKind::IniFile);
    settings::ReadLaunchControl(context.launch_control, settings_file.c_str());
    char value[128];
    for (const char* key : kUserTextKeys) {
      platform::GetPrivateProfileStringA("Basic User Info (Vexa)", key, "", value, sizeof value,
                                         data_file);
    }
    ++context.client_program_info.launch_count;
    settings::SaveClientProgramInfo(context.client_program_info, context.product_identification,
                                    flush);
    settings::SaveProductInfo(context.product_info, context.product_identification, flush);
  }
}
BENCHMARK(BM_StartupWorkload)->Arg(0)->Arg(1)->ArgNames({"flush"})->Unit(benchmark::kMicrosecond);

std::string LargeFile() {
  std::string bytes = "[big]\r\n";
  for (int i = 0; i < 10000; ++i) {
    bytes += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  }
  return bytes;
}

// The first read of a 10,000-key file parses it.
void BM_LargeFileFirstRead(benchmark::State& state) {
  BenchRoot root;
  const std::string file = root.path + "/large.ini";
  Write(file, LargeFile());
  char value[64];
  for (auto _ : state) {
    platform::ForgetCachedProfiles();
    platform::GetPrivateProfileStringA("big", "key9999", "", value, sizeof value, file.c_str());
  }
}
BENCHMARK(BM_LargeFileFirstRead)->Unit(benchmark::kMicrosecond);

// Then 1,000 reads of keys of the same, unchanged file.
void BM_LargeFileThousandCachedReads(benchmark::State& state) {
  BenchRoot root;
  const std::string file = root.path + "/large.ini";
  Write(file, LargeFile());
  char value[64];
  platform::GetPrivateProfileStringA("big", "key0", "", value, sizeof value, file.c_str());
  std::string keys[1000];
  for (int i = 0; i < 1000; ++i) keys[i] = "KEY" + std::to_string(i * 10);
  for (auto _ : state) {
    for (const std::string& key : keys) {
      platform::GetPrivateProfileStringA("big", key.c_str(), "", value, sizeof value, file.c_str());
    }
  }
}
BENCHMARK(BM_LargeFileThousandCachedReads)->Unit(benchmark::kMicrosecond);

// One value of the 10,000-key file changed: the file is read, edited and replaced.
void BM_LargeFileWrite(benchmark::State& state) {
  BenchRoot root;
  const std::string file = root.path + "/large.ini";
  Write(file, LargeFile());
  int round = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(round++ % 2);
    platform::WritePrivateProfileStringA("big", "key5000", value.c_str(), file.c_str());
  }
}
BENCHMARK(BM_LargeFileWrite)->Unit(benchmark::kMicrosecond);

// One mebibyte of lines of one shape: ordinary entries, or the short lines that
// cost a parser the most for what they weigh.
std::string Shape(std::string (*line)(int)) {
  std::string bytes = "[s]\r\n";
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += line(i);
  return bytes;
}

// Parses the file and reports its speed, the memory the parsed file holds and the
// peak while parsing, both per byte of the file.
void BM_ParseShape(benchmark::State& state, std::string (*line)(int)) {
  const std::string bytes = Shape(line);
  std::size_t held = 0, peak = 0;
  for (auto _ : state) {
    const std::size_t before = live_bytes;
    peak_bytes = live_bytes;
    {
      const auto document = platform::ProfileDocument::Parse(bytes);
      held = live_bytes - before;
      benchmark::DoNotOptimize(document);
    }
    peak = peak_bytes - before;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["held_per_byte"] = static_cast<double>(held) / static_cast<double>(bytes.size());
  state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}
std::string TypicalEntry(int i) { return "key " + std::to_string(i) + "=a value of some length\r\n"; }
std::string BlankLine(int) { return "\n"; }
std::string CommentLine(int) { return ";\n"; }
std::string BareEquals(int) { return "=\n"; }
std::string DistinctKey(int i) { return std::to_string(i) + "=\n"; }
std::string EmptySection(int) { return "[]\n"; }
std::string DistinctSection(int i) { return "[" + std::to_string(i) + "]\n"; }
std::string SectionOfCommonKeys(int i) { return "[" + std::to_string(i) + "]\nname=a\nkind=b\n"; }

BENCHMARK_CAPTURE(BM_ParseShape, typical_entries, TypicalEntry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, blank_lines, BlankLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, comment_lines, CommentLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, bare_equals, BareEquals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, distinct_keys, DistinctKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, empty_sections, EmptySection)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, distinct_sections, DistinctSection)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseShape, sections_sharing_key_names, SectionOfCommonKeys)
    ->Unit(benchmark::kMillisecond);

// Reads one key of each of 100 different 1 MiB files and reports what the
// cache holds afterwards.
void BM_CacheOfManyFiles(benchmark::State& state) {
  BenchRoot root;
  const std::string bytes = Shape(TypicalEntry);
  constexpr int kFiles = 100;
  for (int i = 0; i < kFiles; ++i) Write(root.path + "/" + std::to_string(i) + ".ini", bytes);
  std::size_t held = 0;
  char value[64];
  for (auto _ : state) {
    platform::ForgetCachedProfiles();
    const std::size_t before = live_bytes;
    for (int i = 0; i < kFiles; ++i) {
      const std::string file = root.path + "/" + std::to_string(i) + ".ini";
      platform::GetPrivateProfileStringA("s", "key 7", "", value, sizeof value, file.c_str());
    }
    held = live_bytes - before;
  }
  platform::ForgetCachedProfiles();
  state.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
}
BENCHMARK(BM_CacheOfManyFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Our profile layer against the INI libraries a user would pick (SimpleIni, inih,
// QSettings), each held to the same contract: a read sees what is on disk now, a
// back-end sees its own writes, a flush leaves the whole file on disk, synced, with
// every key it did not change, and a change made on disk by another process is kept.
// Every flush replaces the file whole and forces it and its folder to disk, as ours does.
// Prints the median of each workload per back-end and its ratio to the fastest.
#include <INIReader.h>
#define SI_NO_CONVERSION  // bytes in, bytes out, as our layer keeps them
#include <SimpleIni.h>
#include <fcntl.h>
#include <ini.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile/private_profile.h"
#include "platform/profile/profile_store.h"

namespace {

namespace fs = std::filesystem;

// What tells one version of a file from another, as every back-end checks it.
struct Stamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const Stamp& other) const {
    return exists == other.exists && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

Stamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_size, st.st_mtim};
}

void SyncFolder(const std::string& path) {
  const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

// A save as ours makes it, so that no back-end's flush can leave a torn file:
// a temporary beside the file renamed over it, then the file and its folder
// forced to disk.
void SaveWhole(const std::string& path, const std::string& bytes) {
  std::string temporary = fs::path(path).parent_path().string() + "/.save.XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) std::exit(1);
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                       ::rename(temporary.c_str(), path.c_str()) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) std::exit(1);
  SyncFolder(path);
}

struct Edit {
  std::string section, key, value;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual std::string Read(const std::string& file, const std::string& section,
                           const std::string& key) = 0;
  virtual void Write(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) = 0;
  virtual void Flush(const std::string& file) = 0;
  // Everything this process holds is dropped, as if it started anew.
  virtual void Reset() = 0;
};

class OurLayer final : public Backend {
 public:
  const char* Name() const override { return "profile layer (ours)"; }
  std::string Read(const std::string& file, const std::string& section,
                   const std::string& key) override {
    char value[256];
    platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value,
                                       file.c_str());
    return value;
  }
  void Write(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) override {
    platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
  }
  void Flush(const std::string& file) override {
    (void)platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  }
  void Reset() override { platform::ForgetCachedProfiles(); }
};

// A library object per file, reloaded when the file changed on disk, with this
// process's unflushed edits applied again on top.
template <typename Document>
class CachingBackend : public Backend {
 public:
  std::string Read(const std::string& file, const std::string& section,
                   const std::string& key) override {
    return Lookup(Current(file), section, key);
  }
  void Write(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) override {
    Entry& entry = Current(file);
    entry.pending.push_back({section, key, value});
    Apply(entry, entry.pending.back());
  }
  void Flush(const std::string& file) override {
    Entry& entry = Current(file);
    if (entry.pending.empty()) return;
    Save(entry, file);
    entry.pending.clear();
    entry.stamp = StampOf(file);
  }
  void Reset() override { files_.clear(); }

 protected:
  struct Entry {
    Stamp stamp;
    std::unique_ptr<Document> document;
    std::vector<Edit> pending;
    std::map<std::pair<std::string, std::string>, std::string> overlay;  // for read-only parsers
  };
  virtual std::unique_ptr<Document> Load(const std::string& file) = 0;
  virtual std::string Lookup(Entry& entry, const std::string& section, const std::string& key) = 0;
  virtual void Apply(Entry& entry, const Edit& edit) = 0;
  virtual void Save(Entry& entry, const std::string& file) = 0;

 private:
  Entry& Current(const std::string& file) {
    Entry& entry = files_[file];
    const Stamp now = StampOf(file);
    if (entry.document == nullptr || !(now == entry.stamp)) {
      entry.document = Load(file);
      entry.stamp = now;
      entry.overlay.clear();
      for (const Edit& edit : entry.pending) Apply(entry, edit);
    }
    return entry;
  }
  std::map<std::string, Entry> files_;
};

class SimpleIniBackend final : public CachingBackend<CSimpleIniA> {
 public:
  const char* Name() const override { return "SimpleIni"; }

 private:
  std::unique_ptr<CSimpleIniA> Load(const std::string& file) override {
    auto ini = std::make_unique<CSimpleIniA>(false, false, false);
    ini->LoadFile(file.c_str());
    return ini;
  }
  std::string Lookup(Entry& entry, const std::string& section, const std::string& key) override {
    return entry.document->GetValue(section.c_str(), key.c_str(), "");
  }
  void Apply(Entry& entry, const Edit& edit) override {
    entry.document->SetValue(edit.section.c_str(), edit.key.c_str(), edit.value.c_str());
  }
  void Save(Entry& entry, const std::string& file) override {
    // The file as it is now under this process's edits, never an older copy.
    if (!(StampOf(file) == entry.stamp)) {
      entry.document = Load(file);
      for (const Edit& edit : entry.pending) Apply(entry, edit);
    }
    std::string bytes;
    entry.document->Save(bytes);
    SaveWhole(file, bytes);
  }
};

// inih only parses: reads come from INIReader, and a flush parses the file as it is
// now and writes it out again with the pending edits.
class InihBackend final : public CachingBackend<INIReader> {
 public:
  const char* Name() const override { return "inih"; }

 private:
  std::unique_ptr<INIReader> Load(const std::string& file) override {
    return std::make_unique<INIReader>(file);
  }
  static std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  std::string Lookup(Entry& entry, const std::string& section, const std::string& key) override {
    if (!entry.overlay.empty()) {
      const auto it = entry.overlay.find({Folded(section), Folded(key)});
      if (it != entry.overlay.end()) return it->second;
    }
    return entry.document->Get(section, key, "");
  }
  void Apply(Entry& entry, const Edit& edit) override {
    entry.overlay[{Folded(edit.section), Folded(edit.key)}] = edit.value;
  }
  struct Parsed {
    std::vector<std::string> sections;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> entries;
  };
  static int Collect(void* user, const char* section, const char* key, const char* value) {
    auto& parsed = *static_cast<Parsed*>(user);
    auto [it, added] = parsed.entries.try_emplace(section);
    if (added) parsed.sections.push_back(section);
    if (key != nullptr) it->second.emplace_back(key, value);
    return 1;
  }
  void Save(Entry& entry, const std::string& file) override {
    Parsed parsed;
    ::ini_parse(file.c_str(), Collect, &parsed);
    for (const Edit& edit : entry.pending) {
      auto [it, added] = parsed.entries.try_emplace(edit.section);
      if (added) parsed.sections.push_back(edit.section);
      auto& keys = it->second;
      const auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& pair) {
        return Folded(pair.first) == Folded(edit.key);
      });
      if (found != keys.end()) found->second = edit.value;
      else keys.emplace_back(edit.key, edit.value);
    }
    std::string bytes;
    for (const std::string& section : parsed.sections) {
      bytes += "[" + section + "]\r\n";
      for (const auto& [key, value] : parsed.entries[section]) bytes += key + "=" + value + "\r\n";
    }
    SaveWhole(file, bytes);
  }
};

class QSettingsBackend final : public Backend {
 public:
  const char* Name() const override { return "QSettings"; }
  std::string Read(const std::string& file, const std::string& section,
                   const std::string& key) override {
    return Current(file).value(Key(section, key)).toString().toStdString();
  }
  void Write(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) override {
    Current(file).setValue(Key(section, key), QString::fromStdString(value));
  }
  void Flush(const std::string& file) override {
    Entry& entry = files_[file];
    if (entry.settings == nullptr) return;
    // Merges with the file as it is now, then replaces it through a temporary
    // file that it forces to disk before the rename.
    entry.settings->sync();
    SyncFolder(file);
    entry.stamp = StampOf(file);
  }
  void Reset() override { files_.clear(); }

 private:
  struct Entry {
    Stamp stamp;
    std::unique_ptr<QSettings> settings;
  };
  static QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
  }
  QSettings& Current(const std::string& file) {
    Entry& entry = files_[file];
    const Stamp now = StampOf(file);
    if (entry.settings == nullptr) {
      entry.settings = std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat);
    } else if (!(now == entry.stamp)) {
      entry.settings->sync();  // QSettings rereads a changed file only here
    }
    entry.stamp = now;
    return *entry.settings;
  }
  std::map<std::string, Entry> files_;
};

// ---------------------------------------------------------------------------------
// The files and the workloads.

std::string SettingsFile() {
  return "[Vexa Dialog GUI]\r\nProduct Name=Acme Editor Deluxe\r\nProduct Parent=Acme Tools\r\n"
         "Product Family=Tools\r\nCompany Name=Acme Software\r\nBrand Name=Acme\r\n"
         "Program Manager Group Name=Acme\r\nProgram Manager Icon Name=Acme Editor\r\n"
         "Insist On EMail=0\r\ntrial variant=0\r\nallow Mail FAX=1\r\nno mail variant=\r\n"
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
         "[bitmap]\r\nbitmap file=side.bmp\r\nalignment=center\r\n"
         "[Transmission]\r\nIP post Lib=Wirex.dll\r\n"
         "; Comments and spare lines a maker leaves in the file.\r\n";
}

std::string DataFile() {
  std::string bytes = "[Basic User Info (Vexa)]\r\n";
  const char* keys[] = {"firstname", "middle initial", "lastname", "company", "address",
                        "address2", "city", "Country", "country abbr", "state", "state abbr",
                        "zip code", "phone", "phone extension", "email", "Gender"};
  for (const char* key : keys) bytes += std::string(key) + "=value of " + key + "\r\n";
  bytes += "[Product Info (Vexa)]\r\nVERSION=2.0.b\r\nSKU=ED-2000-US\r\nregistered flag=0\r\n";
  bytes += "[Vexa Client Program Info]\r\nlaunch count=3\r\ndisplay count=1\r\n";
  return bytes;
}

std::string LargeFile() {
  std::string bytes = "[big]\r\n";
  for (int i = 0; i < 10000; ++i) {
    bytes += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  }
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keys read at start-up: (section, key, from the settings file?).
struct Lookup {
  const char* section;
  const char* key;
  bool settings;
};

std::vector<Lookup> StartupReads() {
  std::vector<Lookup> reads;
  const char* dialog[] = {"Product Name", "Product Parent", "Product Family", "Company Name",
                          "Brand Name", "Program Manager Group Name", "Program Manager Icon Name",
                          "Insist On EMail", "trial variant", "allow Mail FAX", "no mail variant",
                          "bitmap variant", "questionnaire DLL", "questionnaire section name"};
  for (const char* key : dialog) reads.push_back({"Vexa Dialog GUI", key, true});
  const char* identification[] = {"company", "family", "product", "version",
                                  "product identification number"};
  for (const char* key : identification) reads.push_back({"Product Identification", key, true});
  reads.push_back({"Product Identification Addenda", "revision", true});
  const char* program[] = {"vexa exe type", "vexa exe version", "launch count", "display count",
                           "register count", "No Vuvozeri", "Do Survey", "Show AOL", "Adult Product"};
  for (const char* key : program) reads.push_back({"Vexa Client Program Info", key, true});
  const char* launch[] = {"only if unregistered", "frequency", "limit"};
  for (const char* key : launch) reads.push_back({"Launch Control", key, true});
  const char* reminder[] = {"activate", "offer1_text", "offer2_text", "offer3_text"};
  for (const char* key : reminder) reads.push_back({"reminder dialog", key, true});
  reads.push_back({"bitmap", "bitmap file", true});
  reads.push_back({"bitmap", "alignment", true});
  reads.push_back({"Transmission", "IP post Lib", true});
  const char* user[] = {"firstname", "middle initial", "lastname", "company", "address",
                        "address2", "city", "Country", "country abbr", "state", "state abbr",
                        "zip code", "phone", "phone extension", "email", "Gender"};
  for (const char* key : user) reads.push_back({"Basic User Info (Vexa)", key, false});
  reads.push_back({"Product Info (Vexa)", "VERSION", false});
  reads.push_back({"Product Info (Vexa)", "SKU", false});
  reads.push_back({"Product Info (Vexa)", "registered flag", false});
  return reads;  // 60
}

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vexa-peers-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  std::string path;
};

using Clock = std::chrono::steady_clock;

// Earlier rounds' files and deletions are forced to disk before a timed part, so
// that no back-end pays for another's journal.
void SettleDisk(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The CPU time of the last timed part, beside its wall time.
double last_cpu_seconds = 0;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Checks an answer once per round, outside the timing, so a back-end that
// skips work cannot win.
void Expect(const std::string& got, const std::string& expected, const char* backend,
            const char* what) {
  if (got != expected) {
    std::fprintf(stderr, "%s: %s read \"%s\", expected \"%s\"\n", backend, what, got.c_str(),
                 expected.c_str());
    std::exit(1);
  }
}

// Each round starts in a fresh folder with a fresh back-end, as a new process would.
double StartupRound(Backend& backend, const std::string& root, int round) {
  const std::string settings = root + "/product/vexa32.ini";
  const std::string data = root + "/store/Acme/VEXA.INI";
  WriteBytes(settings, SettingsFile());
  WriteBytes(data, DataFile());
  const std::string saves[] = {root + "/store/Acme/VEXA.INI", root + "/store/Acme/Editor/VEXA.INI",
                               root + "/store/Acme/Editor/2.0/VEXA.INI"};
  // Every data file exists: each start-up but the first finds them.
  for (const std::string& save : saves) WriteBytes(save, DataFile());
  backend.Reset();
  const std::vector<Lookup> reads = StartupReads();
  const std::string value = std::to_string(round);
  SettleDisk(root);

  const auto start = Clock::now();
  const double cpu_start = CpuSeconds();
  std::size_t read_bytes = 0;
  for (const Lookup& read : reads) {
    read_bytes += backend.Read(read.settings ? settings : data, read.section, read.key).size();
  }
  for (const std::string& save : saves) {
    for (int i = 0; i < 30; ++i) {
      backend.Write(save, i < 15 ? "Vexa Client Program Info" : "Product Info (Vexa)",
                    "entry " + std::to_string(i), value);
    }
    backend.Flush(save);
  }
  const double seconds = Seconds(Clock::now() - start);
  last_cpu_seconds = CpuSeconds() - cpu_start;
  if (read_bytes == 0) std::exit(1);
  backend.Reset();
  Expect(backend.Read(saves[2], "Product Info (Vexa)", "entry 29"), value, backend.Name(),
         "start-up save");
  Expect(backend.Read(saves[0], "Basic User Info (Vexa)", "city"), "value of city", backend.Name(),
         "untouched key after a save");
  return seconds;
}

struct LargeFileTimes {
  double first_read, thousand_reads, hundred_flushed_writes;
  double cpu[3];
};

LargeFileTimes LargeFileRound(Backend& backend, const std::string& root, bool with_writes,
                              int round) {
  const std::string file = root + "/large-" + std::to_string(round) + ".ini";
  WriteBytes(file, LargeFile());
  backend.Reset();
  SettleDisk(root);
  LargeFileTimes times{};

  auto start = Clock::now();
  double cpu_start = CpuSeconds();
  const std::string first = backend.Read(file, "big", "key9999");
  times.first_read = Seconds(Clock::now() - start);
  times.cpu[0] = CpuSeconds() - cpu_start;
  Expect(first, "value number 9999", backend.Name(), "first read");

  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("key" + std::to_string(i * 10));
  start = Clock::now();
  cpu_start = CpuSeconds();
  std::size_t read_bytes = 0;
  for (const std::string& key : keys) read_bytes += backend.Read(file, "big", key).size();
  times.thousand_reads = Seconds(Clock::now() - start);
  times.cpu[1] = CpuSeconds() - cpu_start;
  if (read_bytes == 0) std::exit(1);

  if (with_writes) {
    SettleDisk(root);
    start = Clock::now();
    cpu_start = CpuSeconds();
    for (int i = 0; i < 100; ++i) {
      backend.Write(file, "big", "key" + std::to_string(i * 97), "changed " + std::to_string(i));
      backend.Flush(file);
    }
    times.hundred_flushed_writes = Seconds(Clock::now() - start);
    times.cpu[2] = CpuSeconds() - cpu_start;
    backend.Reset();
    Expect(backend.Read(file, "big", "key9603"), "changed 99", backend.Name(), "flushed write");
    Expect(backend.Read(file, "big", "key9998"), "value number 9998", backend.Name(),
           "untouched key after flushed writes");
  }
  fs::remove(file);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  Folder folder;
  // Bare names are not used, but the layer resolves them against the system root.
  ::setenv("VEXA_ROOT", folder.path.c_str(), 1);

  std::vector<std::unique_ptr<Backend>> backends;
  backends.push_back(std::make_unique<OurLayer>());
  backends.push_back(std::make_unique<SimpleIniBackend>());
  backends.push_back(std::make_unique<InihBackend>());
  backends.push_back(std::make_unique<QSettingsBackend>());

  constexpr int kRows = 4;
  const char* rows[kRows] = {"start-up: 60 reads, 3 files x (30 writes + flush)",
                             "10,000-key file: first read", "10,000-key file: 1,000 reads after it",
                             "10,000-key file: 100 writes, each flushed"};
  std::vector<std::vector<double>> samples(backends.size() * kRows);
  std::vector<std::vector<double>> cpu_samples(backends.size() * kRows);
  // Rounds interleave the back-ends, each round starting with the next one, so that
  // a slow moment of the machine hits them alike.
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t turn = 0; turn < backends.size(); ++turn) {
      const std::size_t b = (turn + static_cast<std::size_t>(round)) % backends.size();
      const std::string root = folder.path + "/" + std::to_string(b) + "-" + std::to_string(round);
      // The start-up is short and rests on a few syncs: more samples of it.
      for (int repeat = 0; repeat < 3; ++repeat) {
        samples[b * kRows + 0].push_back(StartupRound(*backends[b], root, 3 * round + repeat));
        cpu_samples[b * kRows + 0].push_back(last_cpu_seconds);
      }
      const LargeFileTimes times = LargeFileRound(*backends[b], root, round % 2 == 0, round);
      samples[b * kRows + 1].push_back(times.first_read);
      samples[b * kRows + 2].push_back(times.thousand_reads);
      cpu_samples[b * kRows + 1].push_back(times.cpu[0]);
      cpu_samples[b * kRows + 2].push_back(times.cpu[1]);
      if (round % 2 == 0) {
        samples[b * kRows + 3].push_back(times.hundred_flushed_writes);
        cpu_samples[b * kRows + 3].push_back(times.cpu[2]);
      }
      backends[b]->Reset();
      fs::remove_all(root);
    }
  }

  std::printf("median of %d rounds (start-up: %d, writes: %d); wall time, ratio to the fastest back-end\n\n",
              rounds, 3 * rounds, (rounds + 1) / 2);
  const auto table = [&](const std::vector<std::vector<double>>& all) {
    std::printf("%-52s", "workload");
    for (const auto& backend : backends) std::printf(" | %-24s", backend->Name());
    std::printf("\n");
    for (int row = 0; row < kRows; ++row) {
      std::vector<double> medians;
      for (std::size_t b = 0; b < backends.size(); ++b) medians.push_back(Median(all[b * kRows + row]));
      const double fastest = *std::min_element(medians.begin(), medians.end());
      std::printf("%-52s", rows[row]);
      for (const double median : medians) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%9.1f us  x%.2f", median * 1e6, median / fastest);
        std::printf(" | %-24s", cell);
      }
      std::printf("\n");
    }
  };
  table(samples);
  std::printf("\nCPU time of the same parts (the rest of the wall time is waiting for the disk)\n\n");
  table(cpu_samples);
  return 0;
}

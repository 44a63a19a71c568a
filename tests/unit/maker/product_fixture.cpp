#include "tests/unit/maker/product_fixture.h"

#include <cstdint>

#include "maker/new_product.h"
#include "platform/files/paths.h"
#include "platform/system/system_info.h"

namespace maker_tests {

ProductTest::ProductTest() : folder_(root_.path() + "/product"), previous_(platform::CurrentSystemOverrides()) {
  platform::SystemOverrides overrides = previous_;
  overrides.program_directory = VEXA_HELPER_DIR;
  platform::SetSystemOverrides(overrides);
  maker::NewProductOptions options;
  options.folder = folder_;
  options.company = "Brightwater Instruments";
  options.product = "Tide Logger";
  options.program = VEXA_PROGRAM;
  options.posting_library = WIREX_LIBRARY;
  const std::string problem = maker::WriteNewProduct(options);
  EXPECT_EQ(problem, "");
  // What a maker fills in first.
  Replace("vexa32.ini", "product identification number=\r\n", "product identification number=TL-200\r\n");
  Replace("vexa32.ini", "URL=\r\n", "URL=http://127.0.0.1:9/cgi-bin/ipreg.exe\r\n");
  Replace("vexa32.ini", "Modem Phone Number=\r\n", "Modem Phone Number=1-800-555-0199\r\n");
  testing_support::WriteFile(File("privacy.txt"),
                             "Brightwater Instruments keeps what you send with a registration for support only.\n");
}

ProductTest::~ProductTest() { platform::SetSystemOverrides(previous_); }

void ProductTest::Replace(std::string_view name, std::string_view old_text, std::string_view new_text) {
  std::string text = testing_support::ReadFile(File(name));
  const std::size_t at = text.find(old_text);
  ASSERT_NE(at, std::string::npos) << old_text;
  ASSERT_EQ(text.find(old_text, at + 1), std::string::npos) << old_text << " stands twice";
  text.replace(at, old_text.size(), new_text);
  testing_support::WriteFile(File(name), text);
}

maker::CheckReport ProductTest::Check(bool online) const {
  maker::CheckOptions options;
  options.product_folder = folder_;
  const std::string settings = folder_ + "/vexa32.ini";
  if (platform::GetFileAttributesA(settings.c_str()) != platform::kInvalidFileAttributes) {
    options.settings_file = settings;
  }
  options.online = online;
  return maker::CheckProduct(options);
}

std::vector<std::string> Problems(const maker::CheckReport& report) {
  std::vector<std::string> codes;
  for (const maker::Finding& finding : report.findings) {
    if (finding.severity != maker::Severity::Note) codes.push_back(finding.code);
  }
  return codes;
}

std::string Listed(const maker::CheckReport& report) {
  std::string text;
  for (const maker::Finding& finding : report.findings) {
    text += finding.code + " " + finding.file + ":" + std::to_string(finding.line) + " " + finding.message + "\n";
  }
  return text;
}

const maker::Finding* FindingOf(const maker::CheckReport& report, std::string_view code) {
  for (const maker::Finding& finding : report.findings) {
    if (finding.code == code) return &finding;
  }
  return nullptr;
}

std::string BitFieldsPicture(int width, int height) {
  std::string bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  const std::uint32_t pixels = static_cast<std::uint32_t>(width * height * 4);
  bytes += "BM";
  put(14 + 124 + pixels, 4);
  put(0, 4);
  put(14 + 124, 4);
  put(124, 4);  // the fifth version of the information header
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(32, 2);
  put(3, 4);  // bit fields
  put(pixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put(mask, 4);
  bytes.append(124 - 56, '\0');
  bytes.append(pixels, '\x7F');
  return bytes;
}

}  // namespace maker_tests

// The export's known columns are the keys the program writes: read off the
// program's own table in transmit/stamp_file.cpp, so that neither can change alone.
#include "server/stamp_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(StampKeysTest, TheKnownKeysAreTheProgramsInItsOrder) {
  std::ifstream source(std::string(VEXA_SOURCE_DIR) + "/transmit/stamp_file.cpp");
  ASSERT_TRUE(source.good());
  std::stringstream text;
  text << source.rdbuf();
  const std::string code = text.str();
  const std::regex entry(R"re(\{"([^"]+)", \[\]\(const RegistrationContext&)re");
  std::vector<std::string> written;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), entry); it != std::sregex_iterator(); ++it) {
    written.push_back((*it)[1].str());
  }
  const std::vector<std::string> known(std::begin(receiver::kKnownStampKeys), std::end(receiver::kKnownStampKeys));
  EXPECT_EQ(written, known);
}

}  // namespace

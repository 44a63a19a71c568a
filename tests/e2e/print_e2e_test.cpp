// Printing through the library on the queues of the tests' private CUPS
// scheduler (tests/e2e/private_cups.sh): what reaches the printer, and each
// fault of a printer as its result code.
#include <cups/cups.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "libs/vexalb32/vexalb32.h"
#include "tests/e2e/e2e_support.h"

namespace {

std::string Form() {
  return "\n\n\n\n\tFax this form (without a cover sheet) to:\n\t\t1-800-555-0100\n\n\t\t\tOR\n\n"
         "\tMail this form to:\n\t\tVexa Registration\n"
         "\tFirst Name:       Ren\xC3\xA9\n\tContact Flags:    100-0000\n";
}

class PrintTest : public testing::Test {
 protected:
  void SetUp() override {
    // Never the machine's own scheduler: without the private one there is nothing to test.
    const char* server = std::getenv("CUPS_SERVER");
    ASSERT_TRUE(server != nullptr && server[0] == '/')
        << "CUPS_SERVER must name the socket of tests/e2e/private_cups.sh";
    std::error_code error;
    // The socket's own path: the build folder's link to it may be too long for a socket address.
    const std::filesystem::path socket = std::filesystem::canonical(server, error);
    ASSERT_FALSE(error) << server << ": " << error.message();
    folder_ = socket.parent_path().parent_path().string();
    server_ = std::make_unique<e2e::ScopedEnvironment>("CUPS_SERVER", socket.string());
    cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
    form_path_ = temp_.File("form.txt");
    e2e::WriteBytes(form_path_, Form());
    // A queue stopped by an earlier run must take jobs again.
    for (const char* queue : {"vexa-paperout", "vexa-jam"}) e2e::Run({"cupsenable", queue});
  }

  using PrintTextFile = int32_t (*)(const char*, int32_t);

  int32_t PrintOn(const char* printer, PrintTextFile print = VexalbPrintTextFile) {
    e2e::ScopedEnvironment destination("PRINTER", printer);
    return print(form_path_.c_str(), 1);
  }

  void TearDown() override {
    server_.reset();
    cupsSetServer(nullptr);
  }

  [[nodiscard]] std::string Output(const char* name) const { return folder_ + "/print/" + name; }

  e2e::TempDir temp_;
  std::string folder_;
  std::unique_ptr<e2e::ScopedEnvironment> server_;
  std::string form_path_;
  e2e::ScopedEnvironment no_lpdest_{"LPDEST", std::nullopt};
};

TEST_F(PrintTest, FormReachesTheDefaultPrinterUnchanged) {
  const std::string output = Output("raw.out");
  std::remove(output.c_str());
  e2e::ScopedEnvironment scheduler_default("PRINTER", std::nullopt);

  EXPECT_EQ(VexalbPrintTextFile(form_path_.c_str(), 1), VEXALB_SUCCESS);

  ASSERT_TRUE(e2e::WaitForFile(output, std::chrono::seconds(5)));
  EXPECT_EQ(e2e::ReadBytes(output), Form());
}

TEST_F(PrintTest, FormPrintedOnThePdfPrinterComesBackAsText) {
  const std::string output = Output("pdf.out");
  std::remove(output.c_str());

  EXPECT_EQ(PrintOn("vexa-pdf"), VEXALB_SUCCESS);

  // The PDF holds the laid-out page; its fonts carry no text map, so the text
  // is read back from the job's document as the scheduler kept it.
  ASSERT_TRUE(e2e::WaitForFile(output, std::chrono::seconds(5)));
  // The queue wraps the PDF in printer job language; poppler still reads it.
  EXPECT_NE(e2e::ReadBytes(output).find("%PDF-"), std::string::npos);
  EXPECT_EQ(e2e::Run({"pdfinfo", output}), 0);
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "vexa-pdf", 0, CUPS_WHICHJOBS_COMPLETED);
  int newest = 0;
  for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
  cupsFreeJobs(count, jobs);
  ASSERT_GT(newest, 0);
  char document[32];
  std::snprintf(document, sizeof document, "/spool/d%05d-001", newest);
  EXPECT_EQ(e2e::ReadBytes(folder_ + document), Form());
}

TEST_F(PrintTest, PrinterFaultsGiveTheirResultCodes) {
  // The tests' copy of the library, which gives up on a job after 3 seconds
  // instead of 120, loaded beside the one this test links.
  void* quick = ::dlopen(VEXA_QUICK_VEXALB32_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(quick, nullptr) << ::dlerror();
  const auto quick_print = reinterpret_cast<PrintTextFile>(::dlsym(quick, "VexalbPrintTextFile"));
  ASSERT_NE(quick_print, nullptr) << ::dlerror();
  struct Case {
    const char* printer;
    int32_t result;
    PrintTextFile print;
  };
  // Only the slow printer needs the short wait; the others keep the full one,
  // however loaded the machine.
  const Case cases[] = {
      {"vexa-paperout", VEXALB_ENOPAPER, VexalbPrintTextFile},
      {"vexa-jam", VEXALB_EINOUT, VexalbPrintTextFile},
      {"vexa-slow", VEXALB_ETIMEOUT, quick_print},
      {"no-such-printer", VEXALB_ENOPRINTER, VexalbPrintTextFile},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.printer);
    EXPECT_EQ(PrintOn(row.printer, row.print), row.result);
  }
  ::dlclose(quick);
}

// The customer's environment cannot shorten the wait for a job: a form that
// takes two seconds to print still prints with a stray one-second limit there.
TEST_F(PrintTest, AStrayTimeOutInTheEnvironmentChangesNothing) {
  const std::string output = Output("delayed.out");
  std::remove(output.c_str());
  e2e::ScopedEnvironment stray("VEXALB_PRINT_TIMEOUT_SECONDS", "1");

  EXPECT_EQ(PrintOn("vexa-delayed"), VEXALB_SUCCESS);

  ASSERT_TRUE(e2e::WaitForFile(output, std::chrono::seconds(5)));
  EXPECT_EQ(e2e::ReadBytes(output), Form());
}

TEST_F(PrintTest, NoSchedulerMeansNoPrinter) {
  {
    e2e::ScopedEnvironment nowhere("CUPS_SERVER", temp_.File("no-such-socket"));
    cupsSetServer(nullptr);  // forget the scheduler an earlier test of this process reached
    EXPECT_EQ(VexalbPrintTextFile(form_path_.c_str(), 1), VEXALB_ENOPRINTER);
  }
  cupsSetServer(nullptr);
}

TEST_F(PrintTest, UnreadableFileIsAnAccessError) {
  EXPECT_EQ(VexalbPrintTextFile(temp_.File("missing.txt").c_str(), 1), VEXALB_EACCESS);
  EXPECT_EQ(VexalbPrintTextFile("", 1), VEXALB_EACCESS);
}

}  // namespace

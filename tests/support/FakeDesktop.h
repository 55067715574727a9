#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hk::test {

class TempFolder;

// A desktop of the test's own: XDG folders below a temp folder, and a recorder program that
// is the default application for mail, news, callto, calendar, contacts, http and text files.
// The recorder appends "current folder|arguments" to Log(). GIO reads the default
// applications once per process, so a test program registers it as a global environment:
//   const auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new hk::test::FakeDesktop);
class FakeDesktop : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static std::string Log();
  static std::string Root();
  // Writes an executable script.
  static void WriteScript(const std::string& path, const std::string& text);
  // The recorder's lines once at least n are there (waiting up to the usual timeout).
  static std::vector<std::string> WaitForLaunches(size_t n);

 private:
  static std::unique_ptr<TempFolder>& Folder();
};

}  // namespace hk::test

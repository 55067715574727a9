/*
 * Checks that AddressToUri turns typed text into the URI to load, and that ScriptOfAddress
 * extracts the percent-decoded script from javascript: addresses.
 */
#include "WebAddress.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(WebAddress, TextBecomesTheAddressToLoad) {
  test::TempFolder folder;
  test::WriteFile(folder / "page one.html", "x");
  const struct {
    std::string text, uri;
  } cases[] = {
      {"http://example.org/a?b=1,2", "http://example.org/a?b=1,2"},
      {"about:blank", "about:blank"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
      {folder / "page one.html", "file://" + folder.path() + "/page%20one.html"},
      {"/no/such/dir/../page.html", "file:///no/such/page.html"},
      {"example.org/start", "http://example.org/start"},
      {"", "about:blank"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressToUri(c.text), c.uri) << c.text;
}

TEST(WebAddress, JavaScriptAddressesGiveTheirDecodedScript) {
  EXPECT_EQ(ScriptOfAddress("javascript:alert(1)"), "alert(1)");
  EXPECT_EQ(ScriptOfAddress("JavaScript:a%20b%2C%e2%82%ac"), "a b,€");
  // A '%' that is not followed by two hex digits is kept as it is instead of failing the whole
  // decode.
  EXPECT_EQ(ScriptOfAddress("javascript:x = 100%; y = '%zz'"), "x = 100%; y = '%zz'");
  EXPECT_EQ(ScriptOfAddress("javascript:"), "");
  // Only a leading scheme counts, and it matches in any case, as the mixed-case line above shows.
  // Text with no colon gives no script.
  EXPECT_FALSE(ScriptOfAddress("http://example.org/javascript:x"));
  EXPECT_FALSE(ScriptOfAddress("javascript"));
}

}  // namespace
}  // namespace hk

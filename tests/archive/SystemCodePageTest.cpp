#include "SystemCodePage.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(SystemCodePage, Utf8StaysAndOtherTextIsReadAsWindows1252) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain.bmp", "plain.bmp"},
      {"K\xC3\xBC" "che", "K\xC3\xBC" "che"},           // valid UTF-8 stays
      {"K\xFC" "che", "K\xC3\xBC" "che"},               // 1252 u-umlaut
      {"\x80 5", "\xE2\x82\xAC 5"},                     // euro sign
      {"\x81", "\xC2\x81"},                             // undefined byte keeps its C1 code
      {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},             // overlong NUL is not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // surrogate is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(ToDisplayText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace hk

#include "Placeholders.h"

#include <gtest/gtest.h>

#include "KUtilities.h"
#include "TestProject.h"

namespace hk {
namespace {

class Placeholders : public ::testing::Test {
 protected:
  void SetUp() override {
    savedBase_ = BaseFolder();
    SetBaseFolder("/srv/kite/");
    project_.Load(R"(h
c
Object=GlobalVars
Home=start.htm
Home=second.htm
state=-var
.dot=dotted
Page=<_Home_>#top
Loop=x<_Loop_>
Boom=<_Boom_><_Boom_>
end
Object=Edit
Name=Search
Text=cats
end
Object=Label
Name=Caption
Text=Hello
end
Object=Toolweb
Name=Tools
end
Object=State
Name=Night
endState)");
    project_.Element("Tools").url = "http://example.org/";
    project_.model.SetState("Night");
  }
  void TearDown() override { SetBaseFolder(savedBase_); }

  std::string Expand(std::string_view text) const {
    return project_.model.GlobalVars().ExpandValue(text);
  }

  test::TestProject project_;
  std::string savedBase_;
};

TEST_F(Placeholders, ReplacesWordsByTheirCurrentValues) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"<_Home_>", "start.htm"},  // of two lines with a name the first counts
      {"<_home_>", ""},           // variable names keep their case
      {"<_STATE_>/<_state_>", "Night/Night-var"},  // a later rule inserts in front
      {"<_currentdir_>\\page.htm", "/srv/kite\\page.htm"},
      {"<_.dot_>", "dotted"},  // a dot in first place keeps the word plain
      {"q=<_Search.text_>&c=<_caption.TEXT_>", "q=cats&c=Hello"},
      {"<_Tools.url_>|<_Search.url_>|<_Tools.text_>", "http://example.org/||"},
      {"[<_Nobody.text_>][<_Search.size_>][<_Nothing_>]", "[][][]"},
      {"<_Page_>", "start.htm#top"},  // an inserted value is expanded in its turn
      {"a_>b<_Home_>", "a_>b<_Home_>"},  // "_>" before the first "<_" ends it all
      {"a<_Home_>b<_Home", "astart.htmb<_Home"},
      {"x<_>y", "xy"},
      {"plain text", "plain text"},
  };
  project_.Element("Tools").text = "not for tool webs";
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
}

TEST_F(Placeholders, AValueThatBringsItsPlaceholderBackStopsAndKeepsWhatWasExpanded) {
  const std::string loop = Expand("<_Loop_>!");
  EXPECT_EQ(loop, std::string(kMaxPlaceholderReplacements, 'x') + "<_Loop_>!");
  const std::string boom = Expand("<_Boom_>");
  EXPECT_LE(boom.size(), 2 * kMaxExpandedLength);
  EXPECT_NE(boom.find("<_Boom_>"), std::string::npos);
  EXPECT_EQ(Expand("<_Loop_><_Home_>").substr(0, 3), "xxx");
}

}  // namespace
}  // namespace hk

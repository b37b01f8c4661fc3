/*
 * Holds ReportChoice::FromAnswer to a table of answers and output names, with fractions, zero, a
 * negative and a number past the menu among them.
 */
#include "run/run_description.h"

#include <gtest/gtest.h>

#include <string>

namespace brambler {
namespace {

TEST(ReportChoiceTest, TheMenuAnswerDecidesOnce) {
  // The echo goes off only for exactly 3 with a name that begins with "SCRN:" in capitals, so 3.5,
  // "scrn:" and "SCRN" keep it. 1.5 gives both reports, being above 1 and not 2.
  const struct {
    float answer;
    std::string output;
    bool lists, cross_references, echoes;
  } cases[] = {
      {1, "LPT1:", false, true, true},   {0, "OUT", false, true, true},
      {-5, "OUT", false, true, true},    {0.9f, "OUT", false, true, true},
      {2, "OUT", true, false, true},     {3, "OUT", true, true, true},
      {1.5f, "OUT", true, true, true},   {100, "OUT", true, true, true},
      {3, "SCRN:", true, true, false},   {3, "SCRN:X", true, true, false},
      {1, "SCRN:", false, true, true},   {2, "SCRN:", true, false, true},
      {3, "scrn:", true, true, true},    {3, "SCRN", true, true, true},
      {3.5f, "SCRN:", true, true, true},
  };
  for (const auto& c : cases) {
    const ReportChoice choice = ReportChoice::FromAnswer(c.answer, c.output);
    EXPECT_EQ(choice.lists, c.lists) << c.answer << " " << c.output;
    EXPECT_EQ(choice.cross_references, c.cross_references) << c.answer << " " << c.output;
    EXPECT_EQ(choice.echoes, c.echoes) << c.answer << " " << c.output;
  }
}

}  // namespace
}  // namespace brambler

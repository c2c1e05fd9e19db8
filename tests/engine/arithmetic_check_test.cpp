// The check that keeps float arithmetic out of the engine's formulas and the report figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace engine_test {
namespace {

// Runs the check on a file of the given lines; returns its report and sets `status`.
std::string Check(const std::string& lines, int& status) {
  testing_support::TempFolder dir;
  dir.Write("formula.cpp", lines);
  const std::string command =
      std::string("perl ") + TRAPWISE_SOURCE_DIR + "/tools/check_arithmetic.pl formula.cpp 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  status = pipe ? pclose(pipe) : -1;
  return out;
}

TEST(ArithmeticCheck, FlagsFloatArithmetic) {
  const char* kWrong[] = {
      "  s = CInt(s * 0.99f);\n",          // int times a float constant
      "  x = p[13] * Get(p, 1);\n",        // a stored single read bare
      "  h = 1.4f - 0.15f * steel;\n",     // float constants in a sum
      "  total = d[42] + 5;\n",            // rating plus a whole number
      "  const float m = sum / 20;\n",     // a plain value held in float
      "  e[1][2] += 0.5;\n",               // compound assignment on a stored single
      "  return losses.losses[1] + 2;\n",  // a list reached through a member
  };
  for (const char* line : kWrong) {
    int status = 0;
    const std::string out = Check(line, status);
    EXPECT_NE(status, 0) << line;
    EXPECT_NE(out.find("formula.cpp:1:"), std::string::npos) << line;
  }
}

TEST(ArithmeticCheck, PassesDoubleArithmetic) {
  int status = 0;
  const std::string out = Check(
      "  s = CInt(s * Dbl(0.99f));\n"
      "  x = Get(p, 13) * Get(p, 1);\n"
      "  if (p[60] >= 13.8f && p[1] > 190) d[2] = rate.Up(2);\n"
      "  d[k] = -d[k];\n"
      "  q = RowAt(p, 34 + i) + Get(d, 35 + i);\n"
      "  c.Print(\"a \" + names[k] + \" * 0.5f\");  // p[1] * 2 in a comment\n"
      "  float RateEngineParts(const Row& p, float slip);\n",
      status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace engine_test

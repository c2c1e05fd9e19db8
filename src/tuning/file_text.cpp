/*
 * Reads number fields leniently and fits them into a single.
 */
#include "tuning/file_text.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "devices/number_form.h"

namespace tuning {

// Blanks are removed before parsing, so "1 500" reads as 1500.
double FieldValue(std::string_view text) {
  std::string packed;
  for (char ch : text)
    if (ch != ' ' && ch != '\t') packed += ch;
  return devices::ParseNumber(packed);
}

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Limits are applied before the cast, since converting a double beyond the single range is
// undefined; NaN becomes 0.
float ToSingle(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0;
  if (value > kMax) return static_cast<float>(kMax);
  if (value < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(value);
}

}  // namespace tuning

// Small text helpers shared by the two tuning files: number fields and capitals.
#pragma once

#include <string>
#include <string_view>

namespace tuning {

// The numeric value of a text as the files are read: blanks anywhere are ignored and the
// reading stops at the first character that cannot continue a number; no number gives 0.
double FieldValue(std::string_view text);
// The text in capitals.
std::string Upper(std::string text);
// A value read from a file held as a single; values beyond the single range are held at its
// largest value of that sign.
float ToSingle(double value);

}  // namespace tuning

/*
 * Turns numbers into text and back in the style of BASIC. Both output forms start from
 * SevenDigits, which cuts a value down to single precision. NumberText then places the decimal
 * point itself, and PlainNumber adds the blanks around it, while Picture has Rounded produce a
 * fixed number of decimals and fits them into a field of # signs. ParseNumber goes the other way
 * and returns a double.
 */
#include "devices/number_form.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace devices {

namespace {

// The value as a single: its 7 significant digits and decimal exponent (d.dddddd x 10^exp).
struct Digits {
  bool negative = false;
  long long mantissa = 0;  // 7 digits, 1000000 to 9999999; 0 for zero
  int exponent = 0;
};

// Gives 0.05 as mantissa 5000000 and exponent -2. Zero, infinity and NaN all return mantissa 0, so
// they print as zero.
Digits SevenDigits(double value) {
  Digits d;
  float f = static_cast<float>(value);
  if (f == 0.0f || !std::isfinite(f)) return d;
  d.negative = f < 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(f)));
  // buf is "d.dddddde+XX"
  std::string m;
  m += buf[0];
  m.append(buf + 2, 6);
  d.mantissa = std::atoll(m.c_str());
  d.exponent = std::atoi(buf + 9);
  return d;
}

// Drops the place value too, 1500000 becoming "15", so callers need the exponent to put the point
// back.
std::string StripZeros(long long mantissa) {
  std::string s = std::to_string(mantissa);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  return s;
}

// The number rounded half up to `places` decimals, as sign, whole part and fraction digits.
void Rounded(double value, int places, bool& negative, std::string& whole, std::string& frac) {
  Digits d = SevenDigits(value);
  negative = d.negative;
  // value = mantissa * 10^(exponent - 6); scaled = value * 10^places.
  int shift = d.exponent - 6 + places;
  std::string digits;
  if (d.mantissa == 0) {
    digits = "0";
  } else if (shift >= 0) {
    digits = std::to_string(d.mantissa) + std::string(shift, '0');
  } else if (shift < -8) {
    // The mantissa is below 10^7, so dividing it by more than 10^8 rounds to 0; leaving early also
    // keeps p from overflowing.
    digits = "0";
  } else {
    long long p = 1;
    for (int i = 0; i < -shift; ++i) p *= 10;
    // Adding half the divisor rounds half up: 2.345 to 2 places has shift -4, and (2345000 + 5000)
    // / 10000 gives 235.
    digits = std::to_string((d.mantissa + p / 2) / p);
  }
  // A value that rounds to zero loses its sign, so -0.001 to 2 places is not shown as "-0.00".
  if (digits == "0") negative = false;
  // Leading zeros leave at least one digit for the whole part: 0.05 to 2 places gives "5", padded
  // to "005", then split into "0" and "05".
  if (static_cast<int>(digits.size()) <= places)
    digits = std::string(places + 1 - digits.size(), '0') + digits;
  whole = digits.substr(0, digits.size() - places);
  frac = digits.substr(digits.size() - places);
}

}  // namespace

std::string NumberText(double value) {
  Digits d = SevenDigits(value);
  if (d.mantissa == 0) return "0";
  std::string sign = d.negative ? "-" : "";
  std::string m = StripZeros(d.mantissa);
  // 1234567 stays plain and 10000000 becomes "1E+07"; at the small end .0000001 stays plain and a
  // tenth of it becomes "1E-08".
  if (d.exponent >= 7 || d.exponent < -7) {
    std::string s = sign + m.substr(0, 1);
    if (m.size() > 1) s += "." + m.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + buf;
  }
  std::string s;
  // Three cases of placing the point: 0.05 gives ".05" without a leading zero, 1500 fills "15" up
  // to "1500", and 12.5 splits "125" after two digits.
  if (d.exponent < 0) {
    s = "." + std::string(-d.exponent - 1, '0') + m;
  } else if (static_cast<int>(m.size()) <= d.exponent + 1) {
    s = m + std::string(d.exponent + 1 - m.size(), '0');
  } else {
    s = m.substr(0, d.exponent + 1) + "." + m.substr(d.exponent + 1);
  }
  return sign + s;
}

std::string PlainNumber(double value) {
  std::string t = NumberText(value);
  if (t[0] == '-') return t + " ";
  return " " + t + " ";
}

std::string Picture(std::string_view picture, double value) {
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // A point opens the field only when # follows, so a full stop in the text before it stays
    // text.
    if (picture[i] == '#' ||
        (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#')) {
      start = i;
      break;
    }
  }
  if (start == std::string_view::npos) return std::string(picture) + PlainNumber(value);
  std::size_t end = start;
  int before = 0, after = 0;
  bool point = false;
  while (end < picture.size()) {
    char c = picture[end];
    if (c == '#') {
      (point ? after : before)++;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // A second point or any other character ends the field. The rest is copied as it stands, so
      // only the first field of a picture is filled.
      break;
    }
    ++end;
  }
  bool negative;
  std::string whole, frac;
  Rounded(value, after, negative, whole, frac);
  std::string body;
  // A picture such as ".##" has no place for the whole zero, so 0.5 prints as ".50".
  if (before == 0 && whole == "0") {
    body = "";
  } else {
    body = whole;
  }
  if (point) body += "." + frac;
  if (negative) body = "-" + body;
  int width = before + (point ? 1 + after : 0);
  // A minus sign that takes the only digit place before the point drops the leading zero.
  if (negative && whole == "0" && static_cast<int>(body.size()) == width + 1 && point)
    body = "-." + frac;
  std::string field;
  if (static_cast<int>(body.size()) > width || (before == 0 && whole != "0")) {
    // Too wide: "%" and the number with as many digits as it needs.
    std::string full = (negative ? "-" : "") + whole + (point ? "." + frac : "");
    field = "%" + full;
  } else {
    // 2.345 in "##.##" has width 5, so "2.35" gets one blank in front; 123 in "##" takes the
    // branch above and gives "%123".
    field = std::string(width - body.size(), ' ') + body;
  }
  return std::string(picture.substr(0, start)) + field + std::string(picture.substr(end));
}

double ParseNumber(std::string_view raw) {
  // Blanks, tabs and line feeds are passed over wherever they stand, as VAL does.
  std::string text;
  for (char ch : raw)
    if (ch != ' ' && ch != '\t' && ch != '\n') text += ch;
  std::size_t i = 0;
  std::string s;
  // Only characters checked here reach strtod, which would otherwise also accept forms such as
  // "inf" or hexadecimal.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    s += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    s += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      s += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // D exponents are rewritten with "e", since strtod does not know them. An exponent without
    // digits is dropped, so "5E+" reads as 5.
    std::string e = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) e += text[j++];
    bool ed = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      e += text[j++];
      ed = true;
    }
    if (ed) s += e;
  }
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace devices

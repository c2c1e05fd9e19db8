/*
 * Maps characters to what a terminal can draw: FirstCodePoint turns UTF-8 bytes into one code
 * point, and the other two functions turn a code point into a line-drawing letter or plain ASCII.
 * They keep no state and do not call each other. AcsKey answers 0 where it has no letter, while
 * AsciiStandIn has an answer for every input.
 */
#include "devices/terminal_glyphs.h"

namespace devices {

wchar_t FirstCodePoint(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  if (s.empty()) return L' ';
  if (p[0] < 0x80) return p[0];
  // The lead byte's top bits give the length, and the size check keeps the later reads inside the
  // string. The bytes E2 94 80 give 0x2000 | 0x500 | 0 = 0x2500. A cut-off sequence or a four-byte
  // lead falls through to '?'.
  if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3)
    return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return L'?';
}

wchar_t AsciiStandIn(wchar_t cp) {
  if (cp < 0x80) return cp;
  // The straight lines must be tested before the wider frame range below, or they would come out
  // as '+'.
  if (cp == 0x2500 || cp == 0x2550) return L'-';
  if (cp == 0x2502 || cp == 0x2551) return L'|';
  if (cp >= 0x2500 && cp <= 0x257F) return L'+';
  if ((cp >= 0x2580 && cp <= 0x259F) || cp == 0x25A0) return L'#';
  return L'?';
}

// The set has single lines only, so a double-line frame is drawn with single lines.
char AcsKey(wchar_t cp) {
  switch (cp) {
    case 0x2500:
    case 0x2550:
      return 'q';  // horizontal
    case 0x2502:
    case 0x2551:
      return 'x';  // vertical
    case 0x250C:
    case 0x2552:
    case 0x2553:
    case 0x2554:
      return 'l';
    case 0x2510:
    case 0x2555:
    case 0x2556:
    case 0x2557:
      return 'k';
    case 0x2514:
    case 0x2558:
    case 0x2559:
    case 0x255A:
      return 'm';
    case 0x2518:
    case 0x255B:
    case 0x255C:
    case 0x255D:
      return 'j';
    case 0x251C:
    case 0x255E:
    case 0x255F:
    case 0x2560:
      return 't';
    case 0x2524:
    case 0x2561:
    case 0x2562:
    case 0x2563:
      return 'u';
    case 0x252C:
    case 0x2564:
    case 0x2565:
    case 0x2566:
      return 'w';
    case 0x2534:
    case 0x2567:
    case 0x2568:
    case 0x2569:
      return 'v';
    case 0x253C:
    case 0x256A:
    case 0x256B:
    case 0x256C:
      return 'n';
    case 0x2588:
      return '0';  // full block
    case 0x2591:
      return 'h';  // light shade
    case 0x2592:
    case 0x2593:
      return 'a';  // medium and dark shade
    case 0x00B0:
      return 'f';  // degree
    case 0x00B1:
      return 'g';  // plus or minus
    case 0x2264:
      return 'y';
    case 0x2265:
      return 'z';
    case 0x03C0:
      return '{';  // pi
    case 0x00A3:
      return '}';  // pound sterling
    case 0x00B7:
    case 0x2219:
      return '~';  // middle dot
    default:
      return 0;
  }
}

}  // namespace devices

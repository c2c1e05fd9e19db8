/*
 * Translates key strings into script notation by searching a table, with fallbacks for keys that
 * it does not hold.
 */
#include "devices/keys.h"

#include <array>
#include <utility>

namespace devices::keys {

std::string ScriptName(const std::string& key) {
  static_assert(sizeof(char) == 1);
  // The size must equal the number of entries: with fewer, the rest would hold null key pointers,
  // which the loop below dereferences.
  const std::array<std::pair<const std::string*, const char*>, 27> names = {{
      {&kEnter, "{Enter}"},
      {&kEsc, "{Esc}"},
      {&kBackspace, "{Backspace}"},
      {&kBlank, "{Space}"},
      {&kUp, "{Up}"},
      {&kDown, "{Down}"},
      {&kPgUp, "{PgUp}"},
      {&kPgDn, "{PgDn}"},
      {&kF1, "{F1}"},
      {&kF2, "{F2}"},
      {&kF3, "{F3}"},
      {&kF4, "{F4}"},
      {&kF5, "{F5}"},
      {&kF6, "{F6}"},
      {&kF7, "{F7}"},
      {&kF8, "{F8}"},
      {&kF9, "{F9}"},
      {&kF10, "{F10}"},
      {&kShiftF1, "{Shift-F1}"},
      {&kShiftF8, "{Shift-F8}"},
      {&kShiftF9, "{Shift-F9}"},
      {&kCtrlA, "{Ctrl-A}"},
      {&kCtrlD, "{Ctrl-D}"},
      {&kCtrlE, "{Ctrl-E}"},
      {&kCtrlR, "{Ctrl-R}"},
      {&kCtrlS, "{Ctrl-S}"},
      {&kCtrlV, "{Ctrl-V}"},
  }};
  for (const auto& [k, n] : names)
    if (*k == key) return n;
  // NUL followed by 85 gives "{Scan-85}", a form that ParseKeyScript does not accept back.
  if (key.size() == 2 && key[0] == '\0') return "{Scan-" + std::to_string(int(key[1])) + "}";
  return key;
}

}  // namespace devices::keys

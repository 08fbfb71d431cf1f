#include "game/shell/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

namespace pondix {

std::string UserDecimalSeparator() {
  // A locale object of its own, built from the environment: nothing is switched for the process.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) {
    return ".";
  }
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  std::string separator = radix != nullptr && radix[0] != '\0' ? radix : ".";
  freelocale(numeric);
  return separator;
}

}  // namespace pondix

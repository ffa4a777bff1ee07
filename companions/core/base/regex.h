#pragma once

#include "core/base/ostring_array.h"

// Regular expressions in ECMAScript syntax. A pattern that isn't one matches nothing, except that a quantifier may
// follow another, as in a**, which the standard matcher also takes as a repeat of a repeat. \d, \s, \w and \b are
// the same in every locale: 0 to 9, white space and line ends, and Latin letters, digits and _.
namespace RegEx {

inline constexpr int kIgnoreCase = 1;

CORE_API int Count(const OString& subject, const OString& pattern, int options = 0);
// Whether the pattern occurs anywhere. `groups` gets the whole first match and then its groups.
CORE_API bool Match(const OString& subject, const OString& pattern, int options = 0);
CORE_API bool Match(const OString& subject, const OString& pattern, OStringArray& groups, int options = 0);
// `parts` gets the pieces between the matches, empty ones too, and the result is their number.
CORE_API int Split(const OString& subject, const OString& pattern, OStringArray& parts, int options = 0);

}  // namespace RegEx

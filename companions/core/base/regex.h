#pragma once

#include "core/base/ostring_array.h"

// Regular expressions as JavaScript reads them without flags, or with the i flag for kIgnoreCase: ECMAScript's
// grammar with the additions of its annex for web browsers, which take \0 followed by a digit and \1 to \377 past the
// count of groups as octal escapes, \8 and \9 past it as the digits, a \c that no letter follows as a backslash, a
// brace that begins no quantifier as a character, and a quantifier after a lookahead. Lookaheads, lookbehinds, groups
// that capture, by name too, backreferences by number and by name (to a group that took no part, or hasn't yet,
// they match nothing), and every quantifier, with each turn of a repeat emptying the groups inside it and a turn past
// the least that matches nothing failing. Ignoring case, a character matches each that has the same upper case, when
// that is one character and, for a character outside ASCII, not one inside it: so é matches É, σ matches ς and Σ, and
// the long s, the Kelvin sign and the sharp s match only themselves. \d, \s, \w and \b are ECMAScript's in every
// locale: 0 to 9, white space and line ends, and Latin letters, digits and _.
//
// A group's name is what JavaScript takes without flags: a letter of any script, $ or _, then those, digits, marks and
// joiners too, each as itself, as \uXXXX (a pair of them for a character past the first 65,536) or as \u{X...}; a
// name is the characters it stands for, so (?<\u0061>x) and \k<a> name one group, and two groups of one name make
// no pattern. A text that JavaScript refuses as a pattern matches nothing. A pattern with groups nested more than 256
// deep, or one that compiles to more than 65,536 instructions (each turn of a bounded repeat is one copy of its body),
// is refused with an exception. So is a search that would take more steps than its budget, in proportion to the text's
// length and the pattern's: that needs backtracking, as a pattern with a backreference or a lookaround can over a text
// of some length.
namespace RegEx {

inline constexpr int kIgnoreCase = 1;

// The number of matches that a loop over exec finds with the g flag, but for one thing: after an empty match, the
// next is looked for first at the same place, as a match that isn't empty, and only then from a character on, where
// exec looks from a character on alone. So "a*?" counts 5 in "aa" ("", "a", "", "a", ""), where JavaScript finds 3.
CORE_API int Count(const OString& subject, const OString& pattern, int options = 0);
// Whether the pattern occurs anywhere. `groups` gets the whole first match, as exec finds it, and then its groups,
// a group that took no part as an empty text.
CORE_API bool Match(const OString& subject, const OString& pattern, int options = 0);
CORE_API bool Match(const OString& subject, const OString& pattern, OStringArray& groups, int options = 0);
// `parts` gets the pieces of the text before, between and after the matches that Count counts, empty ones too, and
// the result is their number. Unlike JavaScript's split, an empty match at the start or end of a text that isn't
// empty, or right after another match, makes a piece too, and the groups aren't among the pieces. An empty text is
// split as JavaScript splits it: into no piece when the pattern matches it, and else into one empty piece.
CORE_API int Split(const OString& subject, const OString& pattern, OStringArray& parts, int options = 0);

}  // namespace RegEx

#include "core/base/locale_utility.h"

#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <utility>

const char* LocaleUtility::GetSupportedLanguage(const char* abbreviation) {
    static constexpr std::pair<const char*, const char*> kByPrefix[] = {
        {"chs", "chs"}, {"zhi", "chs"}, {"cht", "cht"}, {"zhh", "cht"}, {"zhm", "cht"}, {"cs", "csy"},  {"da", "dan"},
        {"de", "deu"},  {"el", "ell"},  {"es", "esp"},  {"fi", "fin"},  {"fr", "fra"},  {"hu", "hun"},  {"it", "ita"},
        {"jpn", "jpn"}, {"ko", "kor"},  {"nl", "nld"},  {"no", "nor"},  {"pl", "plk"},  {"ptg", "ptg"}, {"pt", "ptb"},
        {"ru", "rus"},  {"sv", "sve"},  {"th", "tha"},  {"tr", "trk"}};
    for (const auto& [prefix, language] : kByPrefix) {
        if (OString(abbreviation).StartsWithNoCase(prefix))
            return language;
    }
    return "enu";
}

#include "platform/system/language.h"


namespace platform {
namespace {

struct LocaleLanguage {
  std::string_view locale;  // language, or language_TERRITORY
  LANGID id;
};

// The language alone comes first in each group and names the default sublanguage.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"en", 0x0409}, {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09},
    {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809}, {"en_ZA", 0x1C09},
    {"en_JM", 0x2009}, {"en_BZ", 0x2809}, {"en_TT", 0x2C09}, {"en_ZW", 0x3009},
    {"en_PH", 0x3409}, {"en_IN", 0x4009}, {"en_SG", 0x4809},
    {"fr", 0x040C}, {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C},
    {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"fr_MC", 0x180C},
    {"de", 0x0407}, {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07},
    {"de_LU", 0x1007}, {"de_LI", 0x1407},
    {"es", 0x0C0A}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_GT", 0x100A},
    {"es_CR", 0x140A}, {"es_PA", 0x180A}, {"es_DO", 0x1C0A}, {"es_VE", 0x200A},
    {"es_CO", 0x240A}, {"es_PE", 0x280A}, {"es_AR", 0x2C0A}, {"es_EC", 0x300A},
    {"es_CL", 0x340A}, {"es_UY", 0x380A}, {"es_PY", 0x3C0A}, {"es_BO", 0x400A},
    {"es_US", 0x540A},
    {"it", 0x0410}, {"it_IT", 0x0410}, {"it_CH", 0x0810},
    {"nl", 0x0413}, {"nl_NL", 0x0413}, {"nl_BE", 0x0813},
    {"pt", 0x0816}, {"pt_PT", 0x0816}, {"pt_BR", 0x0416},
    {"sv", 0x041D}, {"sv_SE", 0x041D}, {"sv_FI", 0x081D},
    {"da", 0x0406}, {"nb", 0x0414}, {"no", 0x0414}, {"nn", 0x0814}, {"fi", 0x040B},
    {"is", 0x040F}, {"ja", 0x0411}, {"ko", 0x0412},
    {"zh", 0x0804}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
    {"pl", 0x0415}, {"ru", 0x0419}, {"uk", 0x0422}, {"cs", 0x0405}, {"sk", 0x041B},
    {"hu", 0x040E}, {"ro", 0x0418}, {"bg", 0x0402}, {"hr", 0x041A}, {"sl", 0x0424},
    {"el", 0x0408}, {"tr", 0x041F}, {"he", 0x040D}, {"ar", 0x0401}, {"th", 0x041E},
    {"et", 0x0425}, {"lv", 0x0426}, {"lt", 0x0427}, {"ca", 0x0403}, {"eu", 0x042D},
    {"id", 0x0421}, {"vi", 0x042A}, {"hi", 0x0439}, {"ga", 0x083C},
};

LANGID Find(std::string_view locale) {
  for (const LocaleLanguage& entry : kLocaleLanguages) {
    if (entry.locale == locale) return entry.id;
  }
  return 0;
}

}  // namespace

LANGID LangIdFromLocaleName(std::string_view locale) {
  // Drop ".codeset" and "@modifier".
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return kLangEnglishUs;
  if (const LANGID exact = Find(locale); exact != 0) return exact;
  const std::size_t underscore = locale.find('_');
  const LANGID language = Find(locale.substr(0, underscore));
  if (language == 0) return kLangNeutral;
  // A territory the table does not know names no sublanguage: "en_NG" is
  // English, but not English (United States).
  return underscore == std::string_view::npos ? language : NeutralSublanguage(language);
}

}  // namespace platform

#pragma once
// SystemLanguage: the platform's language numbers. Settings index per-language data by them,
// so the values never change.
#include "platform/reflect/reflect.h"

VLM_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech,
         Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew,
         Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian,
         Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
         Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
         ChineseTraditional, Unknown);

package org.wobblet.game;

import java.util.Locale;

// The device locale as the game reads it: language, underscore, country ("zh_TW"). The script does not
// count ("zh-Hant-HK" is "zh_HK").
public final class WobbletLocale {
    private WobbletLocale() {}

    // The language alone when the locale names no country; empty when it names no language.
    public static String format(Locale locale) {
        String language = locale.getLanguage();
        String country = locale.getCountry();
        if (language.isEmpty() || country.isEmpty()) {
            return language;
        }
        return language + "_" + country;
    }
}

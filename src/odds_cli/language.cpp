#include "odds_cli/language.h"

#include <array>
#include <cstdio>
#include <exception>
#include <string_view>

#include "odds_cli/command.h"

namespace furnace::odds {
namespace {

constexpr std::array kLanguages = {Language::Chinese, Language::English};

std::string_view languageKey(Language l) { return l == Language::Chinese ? "zh" : "en"; }

// --lang decides the words of the help itself, so it is read before the
// command line is declared; a bad value is reported by the full parse.
std::optional<Language> languageAsked(int argc, char** argv) {
    const Messages english;
    CLI::App first;
    first.allow_extras();
    first.set_help_flag();
    std::optional<Language> language;
    addLanguageOption(first, language, english);
    try {
        first.parse(argc, argv);
    } catch (const CLI::Error&) {
        return std::nullopt;
    }
    return language;
}

}  // namespace

void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr) {
    app.add_option("--lang", language,
                   tr("Language of the output, zh (Simplified Chinese) or en (English); by default\n"
                      "the locale's, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG"))
        ->transform(namedValue(kLanguages, languageKey, tr))
        ->type_name("TEXT");
}

std::optional<Messages> chooseMessages(int argc, char** argv) {
    const std::optional<Language> asked = languageAsked(argc, argv);
    try {
        return messagesFor(asked.value_or(languageFromEnvironment()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        if (asked) return std::nullopt;
        std::fprintf(stderr, "furnace-odds: writing English\n");
        return Messages();
    }
}

}  // namespace furnace::odds

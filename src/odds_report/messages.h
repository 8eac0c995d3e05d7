#pragma once

// The words furnace-odds shows to people, in English (as written in the
// source) or Simplified Chinese (from the gettext catalogue po/zh_CN.po,
// compiled by msgfmt and installed under share/locale). The catalogue is read
// directly, so Chinese works whether or not a Chinese locale is installed.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace furnace::odds {

enum class Language { English, Chinese };

// Marks a text for the catalogue where it is defined; it is translated where
// it is shown.
constexpr const char* N_(const char* text) { return text; }

// The translations of one language, looked up by their English text.
class Messages {
public:
    // English: every text as written.
    Messages() = default;

    // Reads a compiled catalogue (.mo). Throws std::runtime_error when the
    // file cannot be read or is not a catalogue.
    static Messages fromFile(const std::filesystem::path& file, Language language);

    // The translation of `text`, or `text` itself when it has none. The
    // attribute lets the compiler check printf arguments against `text`.
    const char* operator()(const char* text) const __attribute__((format_arg(2)));
    // The same for a text that needs a context to be translated right.
    const char* operator()(const char* context, const char* text) const __attribute__((format_arg(3)));

    Language language() const { return language_; }

private:
    Language language_ = Language::English;
    std::unordered_map<std::string, std::string> texts_;
};

inline constexpr std::string_view kCatalogueDomain = "furnace-odds";

// Where the compiled catalogue of a language is found, first match wins:
//   $FURNACE_LOCALEDIR/zh_CN/LC_MESSAGES/furnace-odds.mo, when the variable is set;
//   ../share/locale and ../../share/locale from the running program: installed
//   (bin/) and in the build tree (src/odds_cli/, tests/), which puts its
//   catalogues in share/locale the way `cmake --install` does.
std::optional<std::filesystem::path> catalogueFile(Language language);

// The catalogue of `language`. Throws std::runtime_error, saying where it
// looked, when Chinese is asked for and its catalogue is not found.
Messages messagesFor(Language language);

// The language of the messages as gettext chooses it: LC_ALL, else
// LC_MESSAGES, else LANG names the locale; in the C or POSIX locale (or none)
// English; otherwise the first entry of LANGUAGE (a colon-separated list) or
// of the locale itself that is Simplified Chinese or English, entries of
// other languages being passed over. `env` reads a variable (nullptr when
// unset).
Language languageFromEnvironment(const std::function<const char*(const char*)>& env);
Language languageFromEnvironment();

}  // namespace furnace::odds

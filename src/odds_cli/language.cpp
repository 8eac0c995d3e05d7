/*
 * Picks the message catalogue: --lang if given, else the environment's language. A failed load
 * falls back to English only when no language was asked for.
 */
#include "odds_cli/language.h"

#include <cstdio>
#include <exception>

namespace furnace::odds {

std::optional<Messages> chooseMessages(std::optional<Language> asked) {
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

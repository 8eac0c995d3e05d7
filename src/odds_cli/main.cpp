// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line, in English or Simplified Chinese. Each
// subcommand lives in a file of its own (NAME_command.cpp); options.cpp
// reads their options.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/version.h"
#include "odds_cli/language.h"
#include "odds_cli/options.h"
#include "odds_report/format.h"

namespace furnace::odds {
namespace {

// CLI11's help, with translated labels and the description column placed by
// display width, so that Chinese names and types keep it straight.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(const Messages& tr);
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override;
    std::string make_option(const CLI::Option* opt, bool is_positional) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;
    std::string make_subcommand(const CLI::App* sub) const override;

private:
    std::string entry(const std::string& name, const std::string& description) const;
};

HelpFormatter::HelpFormatter(const Messages& tr) {
    for (const char* word : {N_("Usage"), N_("OPTIONS"), N_("SUBCOMMAND"), N_("SUBCOMMANDS"), N_("REQUIRED"),
                             N_("Excludes"), N_("Options"),
                             // TRANSLATORS: the kinds of value an option takes, shown in the help.
                             N_("INT"), N_("UINT"), N_("FLOAT"), N_("TEXT")}) {
        label(word, tr(word));
    }
}

std::string HelpFormatter::make_group(std::string group, bool is_positional,
                                      std::vector<const CLI::Option*> opts) const {
    return CLI::Formatter::make_group(get_label(group), is_positional, std::move(opts));
}

std::string HelpFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
    return entry(make_option_name(opt, is_positional) + make_option_opts(opt), make_option_desc(opt));
}

// The kind of value comes first (" INT:0 to 15 REQUIRED"); CLI11 looks up a
// label for the whole text, so the kind is translated here.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    std::string opts = CLI::Formatter::make_option_opts(opt);
    if (opts.empty() || opts[0] != ' ') return opts;
    const std::size_t end = std::min(opts.find_first_of(":= ", 1), opts.size());
    return " " + get_label(opts.substr(1, end - 1)) + opts.substr(end);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    return entry(sub->get_display_name(true), sub->get_description());
}

std::string HelpFormatter::entry(const std::string& name, const std::string& description) const {
    std::string out = "  " + name;
    const std::size_t width = displayWidth(out);
    const std::string indent(column_width_, ' ');
    if (!description.empty()) {
        out += width >= column_width_ ? "\n" + indent : std::string(column_width_ - width, ' ');
        for (const char c : description) {
            out += c;
            if (c == '\n') out += indent;
        }
    }
    return out + "\n";
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// By type: CLI11 names some errors after the command that raised them.
template <class T>
bool isA(const CLI::Error& e) {
    return dynamic_cast<const T*>(&e) != nullptr;
}

// CLI11 2.1 words its parse errors in English only; the ones this command
// can meet are recognised by their fixed words and said again. Errors
// raised by this command's own checks are already in the chosen language.
std::string translatedError(const CLI::Error& e, const Messages& tr) {
    std::string what = e.what();
    if (tr.language() == Language::English) return what;
    if (isA<CLI::RequiredError>(e)) {
        if (what == "A subcommand is required") return tr("A command is required");
        constexpr std::string_view kRequired = " is required";
        if (endsWith(what, kRequired))
            return strf(tr("%s is required"), what.substr(0, what.size() - kRequired.size()).c_str());
    } else if (isA<CLI::ExtrasError>(e)) {
        for (const std::string_view prefix :
             {"The following arguments were not expected: ", "The following argument was not expected: "}) {
            if (startsWith(what, prefix))
                return strf(tr("Not understood: %s"), what.substr(prefix.size()).c_str());
        }
    } else if (isA<CLI::ExcludesError>(e)) {
        const std::size_t at = what.find(" excludes ");
        if (at != std::string::npos)
            return strf(tr("%s cannot be given together with %s"), what.substr(0, at).c_str(),
                        what.substr(at + 10).c_str());
    } else if (isA<CLI::ArgumentMismatch>(e)) {
        const std::size_t colon = what.find(':');
        if (colon != std::string::npos && endsWith(what, " missing"))
            return strf(tr("%s needs a value"), what.substr(0, colon).c_str());
        if (colon != std::string::npos)
            return strf(tr("%s was given the wrong number of values"), what.substr(0, colon).c_str());
    } else if (isA<CLI::ConversionError>(e)) {
        constexpr std::string_view kPrefix = "Could not convert: ";
        const std::size_t equals = what.find(" = ");
        if (startsWith(what, kPrefix) && equals != std::string::npos)
            return strf(tr("%s: cannot read %s"),
                        what.substr(kPrefix.size(), equals - kPrefix.size()).c_str(),
                        what.substr(equals + 3).c_str());
    }
    return what;
}

// What a parse error says, in the language of `tr`, then how to get help.
std::string failureMessage(const CLI::Error& e, const Messages& tr) {
    return translatedError(e, tr) + "\n" + strf(tr("Run with %s for more information."), "--help") + "\n";
}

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

// The program's own flags, help layout and error messages.
void describeApp(CLI::App& app, const Messages& tr) {
    app.formatter(std::make_shared<HelpFormatter>(tr));
    app.failure_message([&tr](const CLI::App*, const CLI::Error& e) { return failureMessage(e, tr); });
    app.set_help_flag("-h,--help", tr("Print this help message and exit"));
    app.set_version_flag("--version", "furnace-odds " + std::string(kVersion),
                         tr("Display program version information and exit"));
    // Subcommands take these over: their group's name, the footer, and
    // --lang given after the command's name.
    app.group(tr("Subcommands"));
    app.footer(
        tr("Examples:\n"
           "  furnace-odds process --from 0 --to 15\n"
           "  furnace-odds punch --family seven --boost 0,0,0,1,8,26,46 --json\n"
           "  furnace-odds plan --family helmet --goal capped --risk-cap 0.05\n"
           "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
           "  furnace-odds report --html odds.html --lang zh\n\n"
           "Run 'furnace-odds COMMAND --help' for the options of a command."));
    app.fallthrough();
    app.require_subcommand(1);
}

int run(int argc, char** argv) {
    const std::optional<Messages> messages = chooseMessages(languageAsked(argc, argv));
    if (!messages) return 1;
    const Messages& tr = *messages;

    CLI::App app{tr("Exact odds of the furnaces: what processing and punching cost, how the costs spread,\n"
                    "which boost items to place, and how lucky a session was."),
                 "furnace-odds"};
    describeApp(app, tr);
    std::optional<Language> language;
    addLanguageOption(app, language, tr);
    int rc = 0;
    addCommands(app, rc, tr);
    CLI11_PARSE(app, argc, argv);
    return rc;
}

}  // namespace
}  // namespace furnace::odds

int main(int argc, char** argv) {
    try {
        return furnace::odds::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        return 1;
    }
}

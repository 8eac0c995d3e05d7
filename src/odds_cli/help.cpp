/*
 * Lays out CLI11's help with translated labels and a description column measured by display width.
 * It rewords CLI11's English parse errors into the chosen language, and builds validators for
 * whole numbers and bounded fractions. The validators accept by returning an empty string and
 * refuse with a message. An accepted text is rewritten in canonical decimal, so CLI11's later
 * conversion reads the value the check read. The text helpers and the number readers are
 * file-local and serve the public functions below them.
 */
#include "odds_cli/help.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "odds_report/format.h"

namespace furnace::odds {
namespace {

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
    // With English chosen, CLI11's words are kept as they are.
    if (tr.language() == Language::English) return what;
    if (isA<CLI::RequiredError>(e)) {
        // The exact text for a missing command is matched before the general " is required"
        // ending.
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
        // The 10 below is the length of " excludes ", so the second name starts right after it.
        const std::size_t at = what.find(" excludes ");
        if (at != std::string::npos)
            return strf(tr("%s cannot be given together with %s"), what.substr(0, at).c_str(),
                        what.substr(at + 10).c_str());
    } else if (isA<CLI::ArgumentMismatch>(e)) {
        const std::size_t colon = what.find(':');
        // A trailing " missing" means no value was given; any other mismatch with a colon is about
        // how many values were given.
        if (colon != std::string::npos && endsWith(what, " missing"))
            return strf(tr("%s needs a value"), what.substr(0, colon).c_str());
        if (colon != std::string::npos)
            return strf(tr("%s was given the wrong number of values"), what.substr(0, colon).c_str());
    } else if (isA<CLI::ConversionError>(e)) {
        constexpr std::string_view kPrefix = "Could not convert: ";
        // The name lies between the prefix and " = ", and the value follows the 3 characters of "
        // = ".
        const std::size_t equals = what.find(" = ");
        if (startsWith(what, kPrefix) && equals != std::string::npos)
            return strf(tr("%s: cannot read %s"),
                        what.substr(kPrefix.size(), equals - kPrefix.size()).c_str(),
                        what.substr(equals + 3).c_str());
    }
    return what;
}

// Only a whole text in base 10 that fits in long long reads; a plus sign, spaces, trailing
// characters or overflow give nullopt.
std::optional<long long> readWhole(const std::string& text) {
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// inf and nan parse with from_chars but are refused by the isfinite test.
std::optional<double> readFraction(const std::string& text) {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The English words are the keys CLI11 looks up; tr of each is what the help shows.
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
    // The value's kind and any check's description follow the name directly, and entry aligns the
    // description.
    return entry(make_option_name(opt, is_positional) + make_option_opts(opt), make_option_desc(opt));
}

// The kind of value comes first (" INT:0 to 15 REQUIRED"); CLI11 looks up a
// label for the whole text, so the kind is translated here.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    std::string opts = CLI::Formatter::make_option_opts(opt);
    if (opts.empty() || opts[0] != ' ') return opts;
    // For " INT:0 to 15 REQUIRED", end is the colon at 4, so "INT" is translated; with no
    // separator, the whole tail is the kind.
    const std::size_t end = std::min(opts.find_first_of(":= ", 1), opts.size());
    return " " + get_label(opts.substr(1, end - 1)) + opts.substr(end);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    return entry(sub->get_display_name(true), sub->get_description());
}

// Pads to column_width_ by display width, so Chinese text lines up. A name that reaches the column
// moves its description to the next line, and each newline in the description is followed by a
// full indent.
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

std::string failureMessage(const CLI::Error& e, const Messages& tr) {
    // --help is an argument, so a translation cannot alter the flag's name.
    return translatedError(e, tr) + "\n" + strf(tr("Run with %s for more information."), "--help") + "\n";
}

// Each check rewrites the number in plain decimal, so that CLI11's own
// conversion (which reads 010 as eight) sees what the check saw.
CLI::Validator wholeNumber(const Messages& tr) {
    // Any long long is accepted; the empty description adds nothing to the help line.
    return CLI::Validator(
        [&tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v) return strf(tr("%s is not a whole number"), text.c_str());
            text = std::to_string(*v);
            return std::string();
        },
        "");
}

// Inclusive bounds; the description, for example 0 to 15, appears in the help.
CLI::Validator wholeBetween(long long least, long long most, const Messages& tr) {
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a whole number from %lld to %lld"), text.c_str(), least, most);
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld to %lld"), least, most));
}

// A number too large for long long fails readWhole and gets the same refusal.
CLI::Validator wholeAtLeast(long long least, const Messages& tr) {
    return CLI::Validator(
        [least, &tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v || *v < least)
                return strf(tr("%s is not a whole number of %lld or more"), text.c_str(), least);
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld or more"), least));
}

// Both bounds inclusive, so 0 and 1 pass for a 0-1 range.
CLI::Validator fractionBetween(double least, double most, const Messages& tr) {
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readFraction(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a number from %g to %g"), text.c_str(), least, most);
            // %.17g keeps every digit of the double, so 0.05 is written back as
            // 0.050000000000000003, and CLI11 reads back exactly the value tested.
            text = strf("%.17g", *v);
            return std::string();
        },
        strf(tr("%g to %g"), least, most));
}

}  // namespace furnace::odds

#pragma once

// The command line's own words in the chosen language: the help layout's
// labels, and the parse errors CLI11 raises in English.
#include <CLI/CLI.hpp>
#include <string>

#include "odds_report/messages.h"

namespace furnace::odds {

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

// What a parse error says, in the language of `tr`, then how to get help.
std::string failureMessage(const CLI::Error& e, const Messages& tr);

// A whole number within [least, most], refused with a message in the
// language of `tr` (CLI11's Range reports in English, with a six-digit
// fraction for whole numbers).
CLI::Validator wholeNumber(const Messages& tr);
CLI::Validator wholeBetween(long long least, long long most, const Messages& tr);
CLI::Validator wholeAtLeast(long long least, const Messages& tr);
CLI::Validator fractionBetween(double least, double most, const Messages& tr);

}  // namespace furnace::odds

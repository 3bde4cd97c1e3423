#pragma once
// Reading the arguments of the program's sub-commands: "--name value" pairs, strict
// numbers and calendar dates, and one clear line for whatever is wrong.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmira {

struct CivilDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CivilDate&) const = default;
};

class CommandOptions {
public:
    // Parses "--name value" pairs (a value may start with "-", as in "--lat -6.2").
    // Fails on an unknown name, a name given twice or a missing value.
    static std::optional<CommandOptions> parse(const std::vector<std::string>& args,
                                               std::initializer_list<const char*> known, std::string& error);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    const std::string& get(const std::string& name) const { return values_.at(name); }

    // The option's value as a number within [min, max]; nothing when absent. On a bad
    // value `error` says why and the result is nothing as well: check error.empty().
    std::optional<double> number(const std::string& name, double min, double max, std::string& error) const;
    std::optional<int> integer(const std::string& name, int min, int max, std::string& error) const;
    // A YYYY-MM-DD date that exists, years 1 to 9999.
    std::optional<CivilDate> date(const std::string& name, std::string& error) const;

private:
    std::map<std::string, std::string> values_;
};

std::optional<CivilDate> parseCivilDate(const std::string& text);
// Today's local date from the engine clock.
CivilDate todayCivilDate();
// The date n days later (earlier for negative n).
CivilDate addDays(const CivilDate& date, int n);

// Prints "velmira <command>: <message>" on standard error and returns the exit
// status of a usage error (2).
int commandError(const char* command, const std::string& message);
// The diagnostic log of the engine is not part of a command's output: it is dropped
// unless VELMIRA_LOG is set in the environment.
void quietLogForCommand();

}  // namespace velmira

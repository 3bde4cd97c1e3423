#include "core/CommandOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/services/clock.h"

namespace velmira {

namespace {
// Keeps the first complaint when several options are wrong.
void complain(std::string& error, const std::string& message) {
    if (error.empty()) error = message;
}
}  // namespace

std::optional<CommandOptions> CommandOptions::parse(const std::vector<std::string>& args,
                                                    std::initializer_list<const char*> known, std::string& error) {
    CommandOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || arg == std::string("--") + k;
        if (!isKnown) {
            error = arg.rfind("--", 0) == 0 ? "unknown option " + arg : "unexpected argument \"" + arg + "\"";
            return std::nullopt;
        }
        std::string name = arg.substr(2);
        if (options.has(name)) {
            error = arg + " is given twice";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        options.values_[name] = args[++i];
    }
    return options;
}

std::optional<double> CommandOptions::number(const std::string& name, double min, double max,
                                             std::string& error) const {
    if (!has(name)) return std::nullopt;
    const std::string& text = get(name);
    const std::optional<double> read = ve::decimalNumber(text);  // decimal only: "0x10" is no number
    if (!read) {
        complain(error, "--" + name + " takes a decimal number, not \"" + text + "\"");
        return std::nullopt;
    }
    const double value = *read;
    if (value < min || value > max) {
        char range[96];
        std::snprintf(range, sizeof range, " lies outside %g to %g", min, max);
        complain(error, "--" + name + " " + text + range);
        return std::nullopt;
    }
    return value;
}

std::optional<int> CommandOptions::integer(const std::string& name, int min, int max, std::string& error) const {
    if (!has(name)) return std::nullopt;
    const std::string& text = get(name);
    const std::optional<long long> read = ve::wholeNumber(text);
    if (!read) {
        complain(error, "--" + name + " takes a whole number, not \"" + text + "\"");
        return std::nullopt;
    }
    const long long value = *read;
    if (value < min || value > max) {
        complain(error, "--" + name + " " + text + " lies outside " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<CivilDate> CommandOptions::date(const std::string& name, std::string& error) const {
    if (!has(name)) return std::nullopt;
    auto d = parseCivilDate(get(name));
    if (!d) complain(error, "--" + name + " \"" + get(name) + "\" is not a date of the form YYYY-MM-DD that exists");
    return d;
}

std::optional<CivilDate> parseCivilDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    CivilDate d{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
                std::atoi(text.substr(8, 2).c_str())};
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    int length = lengths[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > length) return std::nullopt;
    return d;
}

CivilDate todayCivilDate() {
    std::tm local = ve::Clock::instance().localTime();
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CivilDate addDays(const CivilDate& date, int n) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day + n;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);  // normalises the day count across months and years
    std::tm out{};
    gmtime_r(&t, &out);
    return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday};
}

int commandError(const char* command, const std::string& message) {
    std::fprintf(stderr, "velmira %s: %s\n", command, message.c_str());
    return 2;
}

void quietLogForCommand() {
    const char* wanted = std::getenv("VELMIRA_LOG");
    if (wanted && *wanted) return;
    ve::setLogSink([](const std::string&) {});
}

}  // namespace velmira

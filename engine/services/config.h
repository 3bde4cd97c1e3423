#pragma once
// Settings: the addresses, keys and links the program is configured with.
//
// Every setting has a name ("service.timezone"), a built-in default and, when it
// holds a key or token, the secret mark. A value is taken from, in this order:
//   1. a value set in the program (command line, tests) with set();
//   2. the environment variable VELMIRA_<NAME> (upper case, "." becomes "_"),
//      e.g. VELMIRA_SERVICE_TIMEZONE;
//   3. the configuration file, $XDG_CONFIG_HOME/velmira/velmira.conf
//      (or the file named by VELMIRA_CONFIG), lines of "name = value";
//   4. the default.
// Secret values never appear in the log or in describe(); a secret kept in a
// configuration file that other users can read is not used (the log says why).
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ve {

struct SettingSpec {
    std::string name;
    std::string defaultValue;
    std::string help;  // one line: what it is, the form of its value
    bool secret = false;
    // What a value must be; one that is not is not used (the default is) and is
    // reported with its reason.
    enum class Kind { Text, Number, Boolean, Choice };
    Kind kind = Kind::Text;
    double min = 0, max = 0;           // Number: the range
    std::vector<std::string> choices;  // Choice: the values offered
    // A further check of a given value (a position, a file that must exist): why it is
    // not used, or empty when it fits. None: the kind alone decides.
    std::function<std::string(const std::string&)> check;
};

// A text fit for a message: control bytes as \xNN, cut at `limit` bytes with "...".
std::string printable(const std::string& text, std::size_t limit = 80);

class Config {
public:
    static Config& instance();

    // Declares a setting; declaring the same name again keeps the first declaration.
    void define(const SettingSpec& spec);
    void define(const std::vector<SettingSpec>& specs);
    bool isDefined(const std::string& name) const;

    // The current value (see the order above). An unknown name gives the empty text
    // and one log line.
    std::string get(const std::string& name) const;
    // Numeric and boolean readings; a value that is not one gives the fallback.
    double getDouble(const std::string& name, double fallback) const;
    int getInt(const std::string& name, int fallback) const;
    bool getBool(const std::string& name, bool fallback) const;

    // A program-set value that wins over everything else; clear() removes it.
    void set(const std::string& name, const std::string& value);
    void clear(const std::string& name);

    // Reads a configuration file, replacing what an earlier file gave. A missing file
    // is not an error (returns true); unreadable lines are reported and skipped.
    bool loadFile(const std::string& path);
    // The default file: $VELMIRA_CONFIG, else $XDG_CONFIG_HOME/velmira/velmira.conf,
    // else ~/.config/velmira/velmira.conf.
    static std::string defaultFilePath();
    bool loadDefaultFile() { return loadFile(defaultFilePath()); }
    const std::string& loadedFile() const { return loadedFile_; }

    // "VELMIRA_" + the name in upper case with "." and "-" as "_".
    static std::string environmentName(const std::string& name);

    // One line per setting: name, value (secrets masked) and where it came from; a
    // value that is not used says why.
    std::string describe() const;
    // What is wrong with the settings as given: one line per problem (a value of the
    // wrong type or range or with control characters, a name given twice in the file or
    // naming no setting, a secret in a file others can read, a file that cannot be read).
    std::vector<std::string> problems() const;
    // Logs each problem once, as a warning (at start).
    void reportProblems() const;
    // A configuration file listing every setting with its help and default.
    std::string sampleFile() const;
    // The text with every non-empty secret value replaced by "***".
    std::string redact(const std::string& text) const;

    // Forgets program-set and file values (tests).
    void resetForTesting();

private:
    Config() = default;
    enum class Source { Program, Environment, File, Default };
    std::optional<std::string> lookup(const std::string& name, Source* source) const;
    // Why the value given for a setting is not used; empty when it fits its kind.
    std::string unfit(const SettingSpec& spec, const std::string& value) const;
    std::string unfitKind(const SettingSpec& spec, const std::string& value) const;
    std::string where(const std::string& name, Source source) const;
    // Calls report(source, value, why) for each value given for the setting (set, in the
    // environment, in the file) that does not fit it.
    template <class F>
    void forEachUnfit(const std::string& name, F&& report) const;

    mutable std::mutex mutex_;
    std::map<std::string, SettingSpec> specs_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> program_;
    std::map<std::string, std::string> file_;
    bool fileShared_ = false;  // the loaded file is readable by other users
    std::vector<std::string> fileProblems_;  // a file that cannot be read, names given twice
    std::map<std::string, int> fileLines_;    // each name of the file and its line
    // The marks of the file itself that depend on what is defined: names of no setting,
    // secrets others can read.
    std::vector<std::string> fileMarks() const;
    std::string loadedFile_;
};

}  // namespace ve

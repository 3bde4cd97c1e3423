#pragma once
// The user-default store: typed settings kept in an SQLite file.
//
// Writes go into an open transaction; `flush()` commits it. A process that dies
// between flushes loses only what it had not flushed, and the file stays sound
// (SQLite's journal rolls the unfinished transaction back at the next open).
// A file that is not a sound store is moved aside as "<name>.damaged-<time>",
// reported in one log line, and a new empty store takes its place.
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ve {

class UserDefault {
public:
    // The process-wide store, opened on first use at <writable path>/UserDefault.sqlite.
    static UserDefault& instance();
    // Closes the process-wide store (committing nothing) so that the next instance()
    // opens the file again; used when the writable path changes and by tests.
    static void resetInstance();
    // From now on the process-wide store is opened read-only (the sub-commands): it
    // never waits on the application's lock, never writes and never moves a file aside;
    // a store that cannot be read gives the defaults.
    static void useReadOnly();

    enum class Mode { ReadWrite, ReadOnly };
    explicit UserDefault(const std::string& path, Mode mode = Mode::ReadWrite);
    ~UserDefault();  // rolls back what was not flushed, like a process that ends
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    int getInteger(const std::string& key, int defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0);
    double getDouble(const std::string& key, double defaultValue = 0);
    bool getBool(const std::string& key, bool defaultValue = false);
    std::string getString(const std::string& key, const std::string& defaultValue = {});

    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    // Commits every write since the last flush to disk. False when the commit failed.
    bool flush();

    // Why the settings cannot be saved, once a write has failed (a read-only file or
    // folder, a full disk, another error), with the folder and SQLite's words.
    enum class WriteFailure { None, ReadOnly, Full, Other };
    WriteFailure writeFailure() const { return failure_; }
    const std::string& writeFailureReason() const { return failureReason_; }
    std::string folder() const;
    // "Settings cannot be saved: the folder … is read-only" (or the disk is full, or the
    // reason): the terminal's warning and a headless run's last word.
    std::string writeFailureMessage() const;
    // Runs once for each store whose writes fail, at the first failure (the window shows
    // a notice from it); the log has its warning in any case.
    static void setWriteFailureHandler(std::function<void(const UserDefault&)> handler);

    const std::string& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return mode_ == Mode::ReadOnly; }

private:
    enum class Kind { Integer = 1, Real = 2, Text = 3, Boolean = 4 };
    bool open();
    bool openFile();
    bool setAside(const std::string& why);  // false when the file could not be moved
    static std::optional<double> storedNumber(const std::string& key, const std::string& text);
    void cannotWrite(const char* why);
    void beginIfNeeded();
    sqlite3_stmt* prepare(const char* sql);
    struct Stored { Kind kind; int64_t i = 0; double d = 0; std::string s; };
    std::optional<Stored> read(const std::string& key);
    void write(const std::string& key, Kind kind, int64_t i, double d, const std::string* s);

    std::string path_;
    Mode mode_ = Mode::ReadWrite;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* putStmt_ = nullptr;
    sqlite3_stmt* delStmt_ = nullptr;
    bool inTransaction_ = false;
    WriteFailure failure_ = WriteFailure::None;  // said once
    std::string failureReason_;
};

}  // namespace ve

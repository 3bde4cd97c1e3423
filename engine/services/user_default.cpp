#include "engine/services/user_default.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/base/number_text.h"
#include "engine/base/log.h"
#include "engine/base/utf8_check.h"
#include "engine/services/file_utils.h"

namespace ve {

namespace {
std::unique_ptr<UserDefault>& sharedStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}
// The one read of a key, in both modes.
const char* const kSelectSql = "SELECT kind, value FROM settings WHERE key = ?1";
bool& sharedReadOnly() {
    static bool readOnly = false;
    return readOnly;
}
}  // namespace

void UserDefault::useReadOnly() {
    sharedReadOnly() = true;
    sharedStore().reset();
}

UserDefault& UserDefault::instance() {
    auto& s = sharedStore();
    if (!s) {
        const std::string file = FileUtils::instance().writablePath() + "UserDefault.sqlite";
        if (sharedReadOnly()) {
            s = std::make_unique<UserDefault>(file, Mode::ReadOnly);
        } else {
            FileUtils::instance().createDirectories(FileUtils::instance().writablePath());
            s = std::make_unique<UserDefault>(file);
        }
    }
    return *s;
}

void UserDefault::resetInstance() { sharedStore().reset(); }

UserDefault::UserDefault(const std::string& path, Mode mode) : path_(path), mode_(mode) {
    if (mode_ == Mode::ReadOnly) {
        // No busy wait, no check that reads every page, no table made: only reads.
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            !(getStmt_ = prepare(kSelectSql))) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        return;
    }
    if (!open()) logError("UserDefault: cannot open the store %s; settings will not be kept", path_.c_str());
}

UserDefault::~UserDefault() {
    if (!db_) return;
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(getStmt_);
    sqlite3_finalize(putStmt_);
    sqlite3_finalize(delStmt_);
    sqlite3_close(db_);
}

bool UserDefault::openFile() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool UserDefault::setAside(const std::string& why) {
    if (db_) { sqlite3_close(db_); db_ = nullptr; }
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&t));
    // A new name for every damaged file, never one that exists: a hard link fails
    // rather than replace an earlier damaged store set aside in the same second.
    std::string aside;
    bool moved = false;
    for (int n = 0; n < 1000 && !moved; ++n) {
        aside = path_ + ".damaged-" + stamp + (n ? "-" + std::to_string(n) : "");
        if (::link(path_.c_str(), aside.c_str()) == 0) moved = ::unlink(path_.c_str()) == 0;
        else if (errno != EEXIST) break;
    }
    std::error_code ec;
    if (!moved) {
        logError("UserDefault: the store %s is damaged (%s) and could not be moved aside: settings will not be kept",
            path_.c_str(), why.c_str());
        return false;
    }
    std::filesystem::remove(path_ + "-journal", ec);
    logWarning("UserDefault: the store %s is damaged (%s); moved it to %s and started on defaults", path_.c_str(),
        why.c_str(), aside.c_str());
    return true;
}

namespace {
std::function<void(const UserDefault&)>& writeFailureHandler() {
    static std::function<void(const UserDefault&)> handler;
    return handler;
}
}  // namespace

void UserDefault::setWriteFailureHandler(std::function<void(const UserDefault&)> handler) {
    writeFailureHandler() = std::move(handler);
    // A store that failed before anyone listened (a read-only one, at its opening).
    UserDefault& store = instance();
    if (writeFailureHandler() && store.writeFailure() != WriteFailure::None) writeFailureHandler()(store);
}

std::string UserDefault::folder() const { return std::filesystem::path(path_).parent_path().string(); }

std::string UserDefault::writeFailureMessage() const {
    switch (failure_) {
        case WriteFailure::None: return {};
        case WriteFailure::ReadOnly: return "Settings cannot be saved: the folder " + folder() + " is read-only";
        case WriteFailure::Full: return "Settings cannot be saved: the disk of the folder " + folder() + " is full";
        case WriteFailure::Other: break;
    }
    return "Settings cannot be saved in the folder " + folder() + ": " + failureReason_;
}

// Said once for the life of the store, not once per key: a read-only file or folder
// refuses every write alike. Where the user looks: a warning on the terminal, and the
// handler (the window's notice).
void UserDefault::cannotWrite(const char* why) {
    if (failure_ != WriteFailure::None || mode_ == Mode::ReadOnly) return;
    const int code = db_ ? (sqlite3_extended_errcode(db_) & 0xff) : SQLITE_ERROR;
    const bool folderReadOnly = ::access(folder().c_str(), W_OK) != 0 || (db_ && sqlite3_db_readonly(db_, "main") == 1);
    failure_ = code == SQLITE_FULL                                 ? WriteFailure::Full
               : code == SQLITE_READONLY || folderReadOnly         ? WriteFailure::ReadOnly
                                                                   : WriteFailure::Other;
    failureReason_ = why;
    logWarning("%s (the store %s: %s)", writeFailureMessage().c_str(), path_.c_str(), why);
    if (writeFailureHandler()) writeFailureHandler()(*this);
}

bool UserDefault::open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!openFile()) return false;
        char* err = nullptr;
        std::string problem;
        // quick_check reads every page: a file that is not SQLite, or is cut short, fails here.
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
        } else {
            int rc = sqlite3_step(check);
            if (rc != SQLITE_ROW) problem = sqlite3_errmsg(db_);
            else if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
                problem = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
        if (problem.empty() &&
            sqlite3_exec(db_,
                         "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                         "value)",
                         nullptr, nullptr, &err) != SQLITE_OK) {
            problem = err ? err : "cannot create the settings table";
            sqlite3_free(err);
        }
        if (problem.empty()) {
            // A settings table of another shape is damage too.
            sqlite3_stmt* probe = nullptr;
            if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings LIMIT 1", -1, &probe, nullptr) !=
                SQLITE_OK)
                problem = sqlite3_errmsg(db_);
            sqlite3_finalize(probe);
        }
        if (problem.empty()) {
            sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            getStmt_ = prepare(kSelectSql);
            putStmt_ = prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
            delStmt_ = prepare("DELETE FROM settings WHERE key = ?1");
            // A file or folder the user may not write opens read-only: say so now, once.
            if (sqlite3_db_readonly(db_, "main") == 1) cannotWrite("it is read-only");
            return getStmt_ && putStmt_ && delStmt_;
        }
        if (!setAside(problem)) return false;
    }
    return false;
}

sqlite3_stmt* UserDefault::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return s;
}

void UserDefault::beginIfNeeded() {
    if (!inTransaction_ && db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        inTransaction_ = true;
}

std::optional<UserDefault::Stored> UserDefault::read(const std::string& key) {
    if (!db_) return std::nullopt;
    sqlite3_reset(getStmt_);
    sqlite3_bind_text(getStmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(getStmt_) != SQLITE_ROW) return std::nullopt;
    Stored st;
    st.kind = static_cast<Kind>(sqlite3_column_int(getStmt_, 0));
    st.i = sqlite3_column_int64(getStmt_, 1);
    st.d = sqlite3_column_double(getStmt_, 1);
    if (const unsigned char* t = sqlite3_column_text(getStmt_, 1))
        st.s.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(getStmt_, 1)));
    sqlite3_reset(getStmt_);
    return st;
}

void UserDefault::write(const std::string& key, Kind kind, int64_t i, double d, const std::string* s) {
    if (!db_ || mode_ == Mode::ReadOnly) return;
    beginIfNeeded();
    sqlite3_reset(putStmt_);
    sqlite3_bind_text(putStmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(putStmt_, 2, static_cast<int>(kind));
    if (s) sqlite3_bind_text(putStmt_, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (kind == Kind::Real) sqlite3_bind_double(putStmt_, 3, d);
    else sqlite3_bind_int64(putStmt_, 3, i);
    if (sqlite3_step(putStmt_) != SQLITE_DONE) cannotWrite(sqlite3_errmsg(db_));
    sqlite3_reset(putStmt_);
}

// A number kept as text (SQLite's text form, or a store written by another program):
// decimal only; anything else is no number, said in one log line, and the caller's
// default is used (and written back at the next save, never the text's misreading).
std::optional<double> UserDefault::storedNumber(const std::string& key, const std::string& text) {
    std::optional<double> v = decimalNumber(text);
    if (!v) log("The stored value %s = \"%s\" is not a number: the default is used", key.c_str(), validUtf8(text).c_str());
    return v;
}

int UserDefault::getInteger(const std::string& key, int def) {
    auto st = read(key);
    if (!st) return def;
    if (st->kind == Kind::Real) return static_cast<int>(st->d);
    if (st->kind == Kind::Text) {
        const std::optional<double> v = storedNumber(key, st->s);
        return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : def;
    }
    return static_cast<int>(st->i);
}

double UserDefault::getDouble(const std::string& key, double def) {
    auto st = read(key);
    if (!st) return def;
    if (st->kind == Kind::Integer || st->kind == Kind::Boolean) return static_cast<double>(st->i);
    if (st->kind == Kind::Text) return storedNumber(key, st->s).value_or(def);
    return st->d;
}

float UserDefault::getFloat(const std::string& key, float def) {
    return static_cast<float>(getDouble(key, static_cast<double>(def)));
}

bool UserDefault::getBool(const std::string& key, bool def) {
    auto st = read(key);
    if (!st) return def;
    if (st->kind == Kind::Text) return st->s == "true" ? true : st->s == "false" ? false : def;
    if (st->kind == Kind::Real) return st->d != 0;
    return st->i != 0;
}

std::string UserDefault::getString(const std::string& key, const std::string& def) {
    auto st = read(key);
    if (!st) return def;
    if (!isValidUtf8(st->s)) {
        // A text stored by another program or an older version: it is read mended
        // (U+FFFD for each broken byte), so nothing further on sees a broken sequence.
        log("The stored value %s is not well-formed UTF-8; its broken bytes are read as U+FFFD", key.c_str());
        return validUtf8(st->s);
    }
    return st->s;  // numbers read back in SQLite's text form
}

void UserDefault::setInteger(const std::string& key, int v) { write(key, Kind::Integer, v, 0, nullptr); }
void UserDefault::setFloat(const std::string& key, float v) { write(key, Kind::Real, 0, v, nullptr); }
void UserDefault::setDouble(const std::string& key, double v) { write(key, Kind::Real, 0, v, nullptr); }
void UserDefault::setBool(const std::string& key, bool v) { write(key, Kind::Boolean, v ? 1 : 0, 0, nullptr); }
void UserDefault::setString(const std::string& key, const std::string& v) { write(key, Kind::Text, 0, 0, &v); }

bool UserDefault::hasKey(const std::string& key) { return read(key).has_value(); }

void UserDefault::removeKey(const std::string& key) {
    if (!db_ || mode_ == Mode::ReadOnly) return;
    beginIfNeeded();
    sqlite3_reset(delStmt_);
    sqlite3_bind_text(delStmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(delStmt_);
    sqlite3_reset(delStmt_);
}

bool UserDefault::flush() {
    if (!db_ || mode_ == Mode::ReadOnly) return false;
    if (!inTransaction_) return true;
    inTransaction_ = false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        cannotWrite(sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace ve

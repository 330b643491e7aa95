/*
 * Keeps integers in a map in memory and mirrors them to one SQLite table, so lookups never touch
 * the disk. Construction takes the lock file first, then opens the database for writing and loads
 * the rows; a damaged file is moved aside and the open tried once more, and other failures end in
 * a read-only load. A change goes to the map first and then to the file. Changes the file refuses
 * wait in a queue that the next write empties before it stores its own value. The first cause of
 * trouble is kept as text until that queue has been written.
 */
#include "engine/store/key_value_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
// Both limits are 64-bit so that doubling them in saturatingAdd and comparing them with raw
// database integers in load() cannot overflow.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

// An address SQLite reads as this very path, whatever characters the path holds.
std::string fileUri(const std::filesystem::path& p) {
  // Bytes outside printable ASCII, and the three characters with a meaning in a URI, become a
  // percent sign and two hex digits. "/a b" gives "file:/a%20b". The byte has to be unsigned: a
  // negative char would give a negative index into the digit table.
  std::string out = "file:";
  for (unsigned char c : p.string()) {
    if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// What a stored cell holds, for the log line about a value the store cannot use.
std::string describeCell(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: return "the integer " + std::to_string(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: return "the number " + std::to_string(sqlite3_column_double(row, column));
    case SQLITE_NULL: return "nothing";
    case SQLITE_BLOB: return "binary data";
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      return "the text \"" + std::string(text ? text : "").substr(0, 40) + "\"";
    }
  }
}
}  // namespace

int32_t saturatingAdd(int32_t a, int64_t b) {
  // Clamping b first keeps the sum itself from overflowing 64 bits.
  const int64_t sum = a + std::clamp<int64_t>(b, 2 * kMin, 2 * kMax);
  return static_cast<int32_t>(std::clamp(sum, kMin, kMax));
}

KeyValueStore::KeyValueStore(std::filesystem::path path) : path_(std::move(path)) {
  // With no path, writable_ stays false and db_ stays null, so writeValue and eraseAll return
  // before they reach SQLite.
  if (path_.empty()) {
    trouble_ = "there is no data folder";  // the caller has said why
    return;
  }
  // The lock comes before any open for writing, because openWritable already changes the file: it
  // sets the journal mode and may create the table.
  if (!lock()) {
    logError("Store: ", path_.string(), " is in use by another copy of the game; its progress is read but ",
             "nothing is saved in this run");
    trouble_ = "another copy of the game is running";
    openReadOnly();
    return;
  }
  Outcome outcome = openWritable();
  if (outcome == Outcome::Damaged) {
    close();
    // The handle has to be closed before the rename, or SQLite would go on using the moved file.
    // There is one retry only: if the fresh file fails too, the outcome falls through to the
    // give-up path below.
    if (!moveAside()) {
      trouble_ = "the progress file is damaged and cannot be moved aside";
      return;
    }
    outcome = openWritable();
  }
  if (outcome == Outcome::Ok) {
    writable_ = true;
    return;
  }
  close();
  // troubleFrom has already filled this in for ordinary errors. A Damaged outcome only logs, so a
  // second one in a row arrives here with no text, and an empty text would make saving() answer
  // true.
  if (trouble_.empty()) trouble_ = "the progress file cannot be used";
  logError("Store: ", path_.string(), " is left as it is; progress is not saved in this run");
  // A fresh file after a move has nothing to read.
  if (movedAside_.empty()) openReadOnly();
}

KeyValueStore::~KeyValueStore() {
  // The database is closed before the lock is released, so another copy cannot take the lock while
  // this one still has the file open.
  close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::vector<std::filesystem::path> KeyValueStore::files() const {
  // Without this, an empty path would yield bare names such as "-wal" in the working directory.
  // The list below holds names only; a file in it need not exist.
  if (path_.empty()) return {};
  return {path_, withSuffix(path_, "-journal"), withSuffix(path_, "-wal"), withSuffix(path_, "-shm"),
          withSuffix(path_, ".lock")};
}

bool KeyValueStore::lock() {
  // One writer per data folder: a second copy of the game would otherwise write over the first
  // one's progress with the values it read at its own start. The kernel drops the lock when the
  // holder dies, however it dies.
  const auto lockPath = withSuffix(path_, ".lock");
  // O_CLOEXEC keeps a child program from inheriting the descriptor and so holding the lock after
  // this process ends. O_NOFOLLOW refuses a symbolic link in place of the lock file. If read-write
  // access is denied, a read-only descriptor is tried, since flock works on that as well.
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (lockFd_ < 0) return true;  // no lock file (read-only folder): the database says the rest
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  // errno is saved because the close that follows may overwrite it.
  const int err = errno;
  ::close(lockFd_);
  lockFd_ = -1;
  // Only a lock held elsewhere counts as a refusal. Any other flock error, such as a file system
  // without lock support, lets the store go on with no lock held.
  return err != EWOULDBLOCK;
}

void KeyValueStore::troubleFrom(const std::string& why, int code, int systemErrno) {
  logError("Store: ", path_.string(), ": ", why);
  // Each call is logged, but the first cause stays as the player's text, since later errors are
  // often its consequences. flushUnsaved clears it once writing works again.
  if (!trouble_.empty()) return;
  // SQLite keeps the basic code in the low byte of an extended one: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xff is 5, SQLITE_BUSY. The system errno is tested as well, because a general I/O
  // error says little by itself.
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
    trouble_ = "the disk is full";
  else if (primary == SQLITE_READONLY || systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
    trouble_ = "the data folder is read-only";
  else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    trouble_ = "another copy of the game is running";
  else
    trouble_ = std::string("the progress file cannot be used (") + sqlite3_errstr(code) + ")";
}

KeyValueStore::Outcome KeyValueStore::failure(const char* doing) {
  // SQLite leaves the handle null when it cannot allocate the connection, so there is nothing to
  // ask for an error code. After other failed opens the handle exists and still has to be closed.
  if (!db_) {
    troubleFrom(std::string(doing) + ": out of memory", SQLITE_NOMEM, 0);
    return Outcome::Trouble;
  }
  // The code and message describe the latest call on this connection, so no other SQLite call on
  // it may come between the failing one and this.
  const int code = sqlite3_extended_errcode(db_);
  const std::string message = std::string(doing) + ": " + sqlite3_errmsg(db_);
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) {
    logError("Store: ", path_.string(), " is damaged (", message, ")");
    return Outcome::Damaged;
  }
  troubleFrom(message, code, sqlite3_system_errno(db_));
  return Outcome::Trouble;
}

KeyValueStore::Outcome KeyValueStore::exec(const char* sql) {
  // The SQL text doubles as the description of what was being done in the log line.
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? Outcome::Ok : failure(sql);
}

KeyValueStore::Outcome KeyValueStore::openWritable() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return failure("opening");
  sqlite3_extended_result_codes(db_, 1);
  // Asked to open for writing, SQLite may fall back to read-only on a protected file and still
  // report success, so the mode has to be checked separately.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    troubleFrom("the file is write-protected", SQLITE_READONLY, EACCES);
    return Outcome::Trouble;
  }
  // A locked database is retried for up to two seconds before SQLITE_BUSY is reported.
  sqlite3_busy_timeout(db_, 2000);
  // WAL: each committed write is in the log before setInt returns; a killed process loses nothing.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"})
    if (const Outcome o = exec(sql); o != Outcome::Ok) return o;
  // Both statements name the prefs table, so they can be prepared only after it exists. They are
  // reused for each write until close() finalizes them.
  if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK)
    return failure("preparing");
  return load();
}

bool KeyValueStore::openReadOnly() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return false;
  // Each attempt starts from a closed handle and an empty map, so rows from a failed first try
  // cannot mix with those of the second.
  auto attempt = [&](const std::string& name, int flags) {
    close();
    values_.clear();
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    return load() == Outcome::Ok;
  };
  bool ok = attempt(path_.string(), SQLITE_OPEN_READONLY);
  if (!ok) {
    // Reading a WAL database needs its shared-memory file, which a read-only or full folder may
    // not let us make. Read the main file as it stands; a log of recent writes left by a crash
    // cannot be read that way.
    const auto wal = withSuffix(path_, "-wal");
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0)
      logWarning("Store: the last changes in ", wal.string(), " cannot be read in this run");
    // immutable=1 tells SQLite the file will not change, so it skips locking and the log. The
    // option is read only with SQLITE_OPEN_URI, and fileUri has escaped any question mark in the
    // path that would start the options too early.
    ok = attempt(fileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  }
  // The values stay in memory and the connection is not needed again: writable_ is false on each
  // path that leads here, so no later call uses db_.
  close();
  if (ok) log("Store: read ", values_.size(), " values from ", path_.string(), " without saving");
  else values_.clear();
  return ok;
}

KeyValueStore::Outcome KeyValueStore::load() {
  values_.clear();
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return failure("checking");
  const int rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool healthy = verdict && std::strcmp(verdict, "ok") == 0;
  // The verdict points into memory owned by the statement, so it is copied before the finalize
  // that frees it.
  const std::string said = verdict ? verdict : "";
  sqlite3_finalize(check);
  // No row means the check itself failed, which may be damage or just a busy or unreadable file;
  // failure() tells them apart by the error code. A row with text other than "ok" is damage
  // outright.
  if (rc != SQLITE_ROW) return failure("checking");
  if (!healthy) {
    logError("Store: ", path_.string(), " is damaged (integrity check: ", said, ")");
    return Outcome::Damaged;
  }
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return failure("reading");
  int step;
  while ((step = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const std::string key = k ? k : "";
    const int64_t v = sqlite3_column_int64(all, 1);
    // A stored 3000000000 is a valid SQLite integer but lies above 2147483647, so it is skipped
    // here instead of being cut down to a different number.
    if (sqlite3_column_type(all, 1) == SQLITE_INTEGER && v >= kMin && v <= kMax) {
      values_[key] = static_cast<int32_t>(v);
    } else {
      // Only something outside the game could have put it there; the key reads as missing
      // (its default) and the cell stays as it is until the game writes that key.
      logError("Store: \"", key, "\" holds ", describeCell(all, 1), ", not a 32-bit integer; it is read as missing");
    }
  }
  sqlite3_finalize(all);
  // The loop also ends on an error, so only SQLITE_DONE proves that the whole table was read.
  return step == SQLITE_DONE ? Outcome::Ok : failure("reading");
}

void KeyValueStore::close() {
  // Finalizing a null statement does nothing, and the pointers are reset below, so close() can be
  // called repeatedly and after a half-finished open. Statements go before the connection they
  // belong to.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KeyValueStore::moveAside() {
  std::error_code ec;
  // With no file there is nothing in the way of a fresh one, so this counts as success.
  if (!std::filesystem::exists(path_, ec)) return true;
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    // Takes the first free number, so earlier damaged copies are kept: with ".damaged-1" present
    // the target is ".damaged-2".
    target = withSuffix(path_, (".damaged-" + std::to_string(n)).c_str());
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    logError("Store: cannot move the damaged ", path_.string(), " aside (", ec.message(),
             "); it is left as it is and progress is not saved in this run");
    return false;
  }
  // The side files follow the main file under its new name, so its log stays with it and not
  // beside the new database. They move second, so a failed main rename leaves the set together.
  for (const char* side : {"-wal", "-shm"}) {
    const auto p = withSuffix(path_, side);
    if (std::filesystem::exists(p, ec)) std::filesystem::rename(p, withSuffix(target, side), ec);
  }
  movedAside_ = target;
  logError("Store: moved the damaged database to ", target.string(), " and started an empty one");
  return true;
}

bool KeyValueStore::writeValue(const std::string& key, std::optional<int32_t> value) {
  if (!writable_) return false;  // said once when the store opened
  // The backlog goes first: a pending erase run after this value would delete it, and an older
  // queued value for the same key would overwrite it. If the backlog still fails, the value joins
  // it, replacing any earlier entry for that key.
  if (!flushUnsaved()) {
    unsaved_[key] = value;
    return false;
  }
  sqlite3_stmt* statement = value ? upsert_ : remove_;
  // A statement that has been stepped must be reset before SQLite accepts new bindings. The
  // removal has one parameter, so the second is bound only when there is a value.
  sqlite3_reset(statement);
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (value) sqlite3_bind_int64(statement, 2, *value);
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  troubleFrom("writing \"" + key + "\" failed: " + sqlite3_errmsg(db_) + "; the value is kept for this run only",
              sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
  unsaved_[key] = value;
  return false;
}

bool KeyValueStore::flushUnsaved() {
  if (unsaved_.empty() && !eraseUnsaved_) return true;
  // The erase comes before the queued values because eraseAll emptied the queue when it failed, so
  // what is queued now was set afterwards.
  if (eraseUnsaved_) {
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    eraseUnsaved_ = false;
  }
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    sqlite3_stmt* statement = it->second ? upsert_ : remove_;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
    if (it->second) sqlite3_bind_int64(statement, 2, *it->second);
    if (sqlite3_step(statement) != SQLITE_DONE) return false;
    // An entry leaves the queue only once it has been written, so a failure halfway keeps the rest
    // for the next try.
    it = unsaved_.erase(it);
  }
  log("Store: writing to ", path_.string(), " works again; the values kept in memory are saved");
  trouble_.clear();
  return true;
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool KeyValueStore::setInt(const std::string& key, int32_t value) {
  values_[key] = value;
  return writeValue(key, value);
}

bool KeyValueStore::addInt(const std::string& key, int64_t delta, int32_t defaultValue) {
  // A missing key counts from the default: with default 5 and delta 3 the stored value is 8.
  const int32_t old = getInt(key, defaultValue);
  const int32_t sum = saturatingAdd(old, delta);
  // With old 2147483640 and delta 10 the plain sum is 2147483650, while the held one is
  // 2147483647; the difference triggers the warning.
  if (sum != static_cast<int64_t>(old) + delta)
    logWarning("Store: \"", key, "\" is held at ", sum, " (", old, " + ", delta, " passes the 32-bit limit)");
  return setInt(key, sum);
}

bool KeyValueStore::deleteKey(const std::string& key) {
  values_.erase(key);
  // The removal is sent even if memory lacks the key, as the file may hold a cell that load() read
  // as missing.
  return writeValue(key, std::nullopt);
}

bool KeyValueStore::eraseAll() {
  values_.clear();
  // Queued values are older than the erase and would bring keys back if written after it, so they
  // are dropped even when the erase fails.
  unsaved_.clear();
  if (!writable_) return false;
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) {
    eraseUnsaved_ = false;
    return true;
  }
  troubleFrom(std::string("erasing failed: ") + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_),
              sqlite3_system_errno(db_));
  eraseUnsaved_ = true;
  return false;
}

// These look up the engine on each call and keep no state. The setters drop the bool result, so a
// caller who needs to know whether a write reached the file has to ask the store.
int32_t Prefs::getInt(const std::string& key, int32_t d) { return Engine::current().store().getInt(key, d); }
void Prefs::setInt(const std::string& key, int32_t v) { Engine::current().store().setInt(key, v); }
void Prefs::addInt(const std::string& key, int64_t delta, int32_t d) { Engine::current().store().addInt(key, delta, d); }
bool Prefs::hasKey(const std::string& key) { return Engine::current().store().hasKey(key); }
void Prefs::deleteKey(const std::string& key) { Engine::current().store().deleteKey(key); }
void Prefs::deleteAll() { Engine::current().store().eraseAll(); }

}  // namespace engine

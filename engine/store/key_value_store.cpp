#include "engine/store/key_value_store.hpp"

#include <sqlite3.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

KeyValueStore::KeyValueStore(std::filesystem::path path) : path_(std::move(path)) {
  if (path_.empty()) return;  // no data folder: values live for this run only
  if (open() && load()) return;
  close();
  moveAside();
  if (!open() || !load()) {
    logError("The store at ", path_.string(), " cannot be opened; values will not persist");
    close();
  }
}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  logError("Store: ", err ? err : "unknown error", " (", sql, ")");
  sqlite3_free(err);
  return false;
}

bool KeyValueStore::open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    logError("Store: cannot open ", path_.string(), ": ", db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL: each committed write is in the log before setInt returns; a killed process loses nothing.
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return false;
  if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"))
    return false;
  if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
    logError("Store: ", sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool KeyValueStore::load() {
  values_.clear();
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) {
    logError("Store: ", path_.string(), " is damaged");
    return false;
  }
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    logError("Store: ", sqlite3_errmsg(db_));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    values_[k ? k : ""] = static_cast<int32_t>(sqlite3_column_int64(all, 1));
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    logError("Store: reading ", path_.string(), " failed: ", sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

void KeyValueStore::close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void KeyValueStore::moveAside() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    target = path_;
    target += ".damaged-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    logError("Store: cannot move the damaged ", path_.string(), " aside: ", ec.message());
    std::filesystem::remove(path_, ec);
  }
  for (const char* side : {"-wal", "-shm"}) {
    std::filesystem::path p = path_;
    p += side;
    std::filesystem::path t = target;
    t += side;
    if (std::filesystem::exists(p, ec)) std::filesystem::rename(p, t, ec);
  }
  movedAside_ = target;
  logError("Store: moved the damaged database to ", target.string(), " and started an empty one");
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool KeyValueStore::setInt(const std::string& key, int32_t value) {
  if (!db_) {
    values_[key] = value;  // keeps the run consistent even when nothing persists
    return false;
  }
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert_, 2, value);
  if (sqlite3_step(upsert_) != SQLITE_DONE) {
    logError("Store: writing \"", key, "\" failed: ", sqlite3_errmsg(db_));
    return false;
  }
  values_[key] = value;
  return true;
}

bool KeyValueStore::deleteKey(const std::string& key) {
  values_.erase(key);
  if (!db_) return false;
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(remove_) == SQLITE_DONE;
}

bool KeyValueStore::eraseAll() {
  values_.clear();
  return db_ && exec("DELETE FROM prefs");
}

int32_t Prefs::getInt(const std::string& key, int32_t d) { return Engine::current().store().getInt(key, d); }
void Prefs::setInt(const std::string& key, int32_t v) { Engine::current().store().setInt(key, v); }
bool Prefs::hasKey(const std::string& key) { return Engine::current().store().hasKey(key); }
void Prefs::deleteKey(const std::string& key) { Engine::current().store().deleteKey(key); }
void Prefs::deleteAll() { Engine::current().store().eraseAll(); }

}  // namespace engine

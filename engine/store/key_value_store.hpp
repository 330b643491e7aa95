#pragma once
// 32-bit integers under string keys in one SQLite database. Reads come from memory; every write
// is committed before it returns, so a crash loses nothing that was written.
//
// The store tells damage from trouble. Only a file that is not a database or fails its
// integrity check is moved aside (kept as "<name>.damaged-N") and replaced by an empty store. A
// full disk, a read-only folder, a lock held by another copy of the game or any other I/O error
// leaves the file exactly where and as it is: the store logs what happened, serves the values it
// could read (or the defaults) and never writes over the file in that run.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// a + b, held at the 32-bit limits instead of overflowing.
int32_t saturatingAdd(int32_t a, int64_t b);

class KeyValueStore {
 public:
  // Opens or creates the database at path; an empty path keeps the values in memory only.
  explicit KeyValueStore(std::filesystem::path path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;

  int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
  // Memory always takes the value, so the run stays consistent. False (and an error line) when it
  // did not reach the file; such values are written again with the next write that can be made.
  bool setInt(const std::string& key, int32_t value);
  // getInt + delta, held at the 32-bit limits (a warning names the key when it is).
  bool addInt(const std::string& key, int64_t delta, int32_t defaultValue = 0);
  bool hasKey(const std::string& key) const;
  bool deleteKey(const std::string& key);
  bool eraseAll();
  size_t size() const { return values_.size(); }
  const std::filesystem::path& path() const { return path_; }
  // Where the last damaged file was moved, if one was.
  const std::filesystem::path& movedAside() const { return movedAside_; }

  // Whether writes reach the file; when not, why, in words for the player ("the disk is full").
  bool saving() const { return trouble_.empty(); }
  const std::string& trouble() const { return trouble_; }

  // The files the store owns: the database, its journal, WAL, shared memory and lock.
  std::vector<std::filesystem::path> files() const;

 private:
  enum class Outcome { Ok, Damaged, Trouble };
  Outcome openWritable();
  bool openReadOnly();
  Outcome load();
  Outcome failure(const char* doing);
  bool lock();
  void close();
  bool moveAside();
  Outcome exec(const char* sql);
  bool writeValue(const std::string& key, std::optional<int32_t> value);
  bool flushUnsaved();
  // Logs why and, the first time, says in the player's words why progress is not saved.
  void troubleFrom(const std::string& why, int sqliteCode, int systemErrno);

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  std::string trouble_;
  bool writable_ = false;  // the file is ours to write in this run
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::unordered_map<std::string, int32_t> values_;
  // Writes the file refused, by key (nullopt: a removal), tried again with the next write.
  std::map<std::string, std::optional<int32_t>> unsaved_;
  bool eraseUnsaved_ = false;
};

// The game's static view of the engine's store.
struct Prefs {
  static int32_t getInt(const std::string& key, int32_t defaultValue = 0);
  static void setInt(const std::string& key, int32_t value);
  // Adds to a stored counter, held at the 32-bit limits.
  static void addInt(const std::string& key, int64_t delta, int32_t defaultValue = 0);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static void deleteAll();
};

}  // namespace engine

#pragma once
// 32-bit integers under string keys in one SQLite database. Reads come from memory; every write
// is committed before it returns, so a crash loses nothing that was written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Opens or creates the database. A damaged file is moved aside (kept as "<name>.damaged-N"),
  // logged, and replaced by an empty store.
  explicit KeyValueStore(std::filesystem::path path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;

  int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
  // False (and an error line) when the database refused the write; memory keeps the old value.
  bool setInt(const std::string& key, int32_t value);
  bool hasKey(const std::string& key) const;
  bool deleteKey(const std::string& key);
  bool eraseAll();
  size_t size() const { return values_.size(); }
  const std::filesystem::path& path() const { return path_; }
  // Where the last damaged file was moved, if one was.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  bool open();
  void close();
  bool load();
  void moveAside();
  bool exec(const char* sql);

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::unordered_map<std::string, int32_t> values_;
};

// The game's static view of the engine's store.
struct Prefs {
  static int32_t getInt(const std::string& key, int32_t defaultValue = 0);
  static void setInt(const std::string& key, int32_t value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static void deleteAll();
};

}  // namespace engine

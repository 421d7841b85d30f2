/*
 * Keeps the settings of one model in a SQLite file. OpenDatabase picks or creates the file and its
 * schema. Every other method takes the recursive store lock and prepares statements on the shared
 * connection, finalising each one before it returns. Operations of several statements wrap
 * themselves in a WriteBatch, which opens a transaction only when none is running, so nested calls
 * such as SetUpProfiles, AddProfile and SeedProfileConfig land in the outermost unit. Failures
 * come back as 0 or false; a failed Prepare is not checked but makes the later step return
 * SQLITE_MISUSE, which WriteOk rejects.
 */
#include "store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileLinks.h"
#include "store/ProfileNames.h"
#include "store/SQLiteAutoTransaction.h"
#include "store/SQLiteStatement.h"

namespace {

// The schema of a new database, in creation order.  The runs of tabs and blanks are part of the
// schema text stored in every file the program has created; keep them.
constexpr std::array<const char*, 19> kSchema{
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  profile INTEGER, key TEXT, value TEXT)",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  name TEXT, status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
    "CREATE TABLE IF NOT EXISTS t_text_data(text_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  name TEXT, status INTEGER, content TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS textindex ON t_text_data(text_id)",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
    "\t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, "
    "macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_key_textdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  type INTEGER, text_caption TEXT, text_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS t_key_textdataindex ON t_key_textdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t   name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, "
    "delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t\t\t  profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "\t\t\t\t\t\t\t\t\t\tdirection INTEGER, colorful INTEGER, colorindex INTEGER, "
    "\t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t   profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
};

// SQLITE_OPEN_FULLMUTEX puts the connection in serialized mode. Opening an existing file leaves
// out SQLITE_OPEN_CREATE, so a file that vanished after the existence check makes the open fail
// instead of being recreated empty.
constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenOrCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

// A write counts as done when the step ran to completion or produced a row.
bool WriteOk(int rc) {
  // Only completion results pass: an error, or SQLITE_MISUSE from a statement whose Prepare
  // failed, counts as a failed write.
  return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The UTF-8 copy dies when this call returns; that works only because SQLiteStatement::BindText
// has SQLite copy the bytes.
int BindText(SQLiteStatement& st, int index, const std::wstring& text) {
  const std::string utf8 = plat::ToUtf8(text);
  return st.BindText(index, utf8.data(), static_cast<int>(utf8.size()));
}

std::wstring ColumnText(const SQLiteStatement& st, int column) {
  // A NULL column comes back as null text and becomes an empty string.
  const char* text = st.GetText(column);
  return text != nullptr ? plat::FromUtf8(text) : std::wstring();
}

// Runs the step and reads every row of the result into list (cleared first); the count.
template <class Record, class Fill>
int ReadRows(SQLiteStatement& st, std::vector<Record>& list, Fill fill) {
  // Reading stops at the first result that is not a row, an error included; the list then keeps
  // the rows read before it.
  list.clear();
  while (st.Step() == SQLITE_ROW) {
    Record record;
    fill(st, record);
    list.push_back(std::move(record));
  }
  return static_cast<int>(list.size());
}

// SELECT * yields the columns in CREATE TABLE order (profile, name, status, app, type), and these
// indices follow that order; every Fill function below depends on kSchema in the same way.
void FillProfile(const SQLiteStatement& st, ProfileInfo& p) {
  p.profile = st.GetInt(0);
  // Only the returned copy is localised; the stored name stays as it was written.
  p.name = LocalizeProfileName(ColumnText(st, 1), plat::CurrentLanguage.load());
  p.status = st.GetInt(2);
  p.app = ColumnText(st, 3);
  p.type = st.GetInt(4);
}

void FillText(const SQLiteStatement& st, TextInfo& t) {
  t.text_id = st.GetInt(0);
  t.name = ColumnText(st, 1);
  t.status = st.GetInt(2);
  t.content = ColumnText(st, 3);
  t.type = st.GetInt(4);
}

void FillKeyMacro(const SQLiteStatement& st, KeyMacroData& k) {
  k.key_id = st.GetInt(0);
  k.profile = st.GetInt(1);
  k.fn_layer = st.GetInt(2);
  k.key_code = st.GetInt(3);
  k.layout_value = st.GetInt(4);
  k.layout_desc = ColumnText(st, 5);
  k.macro_type = st.GetInt(6);
  k.macro_value = st.GetInt(7);
  k.macro_value2 = st.GetInt(8);
  k.macro_value3 = st.GetInt(9);
  k.macro_desc = ColumnText(st, 10);
}

void FillLight(const SQLiteStatement& st, LightData& l) {
  l.light_id = st.GetInt(0);
  l.profile = st.GetInt(1);
  l.name = ColumnText(st, 2);
  l.mode = st.GetInt(3);
  l.brightness = st.GetInt(4);
  l.speed = st.GetInt(5);
  l.direction = st.GetInt(6);
  l.colorful = st.GetInt(7);
  l.colorindex = st.GetInt(8);
  l.color_value = st.GetInt(9);
  l.config_func = st.GetInt(10);
  l.reserved = st.GetInt(11);
  l.status = st.GetInt(12);
}

void FillMacro(const SQLiteStatement& st, MacroData& m) {
  m.macro_id = st.GetInt(0);
  m.name = ColumnText(st, 1);
  m.play_type = st.GetInt(2);
  m.play_times = st.GetInt(3);
  m.delay_type = st.GetInt(4);
  m.delay_time = st.GetInt(5);
}

void FillMacroItem(const SQLiteStatement& st, MacroItem& i) {
  i.record_id = st.GetInt(0);
  i.macro_id = st.GetInt(1);
  i.type = st.GetInt(2);
  i.record_index = st.GetInt(3);
  i.desc = ColumnText(st, 4);
  i.value = st.GetInt(5);
  i.delay_time = st.GetInt(6);
}

// Parameter indices match the column order of kInsertMacroItem.
void BindMacroItem(SQLiteStatement& st, const MacroItem& item) {
  st.BindInt(1, item.macro_id);
  st.BindInt(2, item.type);
  st.BindInt(3, item.record_index);
  BindText(st, 4, item.desc);
  st.BindInt(5, item.value);
  st.BindInt(6, item.delay_time);
}

constexpr const char* kInsertMacroItem =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) \t\t\t\t\t VALUES (?, ?, ?, ?, "
    "?, ?);";
constexpr const char* kInsertConfig = "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);";

}  // namespace

// Makes an operation of several statements one unit in the file: a crash between them leaves
// either all or none.  Inside a larger unit it does nothing, the outer one commits.  Like every
// transaction of the store it commits: a failing statement is not undone.
class SettingsStore::WriteBatch {
 public:
  // An open transaction means an outer unit already holds the statements together, so no
  // transaction is started here and Commit later reports true.
  explicit WriteBatch(SQLiteDB& db) : m_db(db) {
    if (!db.IsOpen() || db.InTransaction()) return;
    m_transaction.emplace(&db);
    if (!db.InTransaction()) m_transaction.reset();  // "BEGIN" failed: the statements commit one by one
  }
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  // Commit resets the optional, so after an explicit Commit the destructor does nothing more.
  ~WriteBatch() { Commit(); }

  // True when the unit reached the file (or belongs to an outer one).
  bool Commit() {
    if (!m_transaction) return true;
    const bool ok = m_transaction->End();
    m_transaction.reset();
    // A failed commit can leave the transaction open; later operations must not end up in it.
    if (!ok && m_db.InTransaction()) m_db.Execute("ROLLBACK", nullptr, nullptr);
    return ok;
  }

 private:
  SQLiteDB& m_db;
  std::optional<SQLiteAutoTransaction> m_transaction;
};

// The lock is held for the whole body, so statements from other threads cannot slip into the unit.
// The result is false when either the body or the commit failed.
bool SettingsStore::RunAsOneUnit(const std::function<bool()>& body) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  const bool ok = body();
  return batch.Commit() && ok;
}

SettingsStore::~SettingsStore() {
  if (m_opened) CloseDatabase();
}

// A function-local static, built on first use; its destructor closes the database at program exit
// if it is still open.
SettingsStore& SettingsStore::Instance() {
  static SettingsStore store;
  return store;
}

std::wstring SettingsStore::DatabasePath(const std::wstring& settingsFolder, const std::wstring& model) {
  // Example: folder S and model M give S with a trailing separator, then db/M_datav3.db.
  return plat::WithTrailingSeparator(settingsFolder) + L"db/" + model + L"_datav3.db";
}

std::string SettingsStore::DatabaseFile() const {
  // Returns a copy taken under the lock, since OpenDatabase rewrites m_path.
  plat::RecursiveMutexLock lock(m_lock);
  return m_path;
}

bool SettingsStore::OpenDatabase(const std::wstring& settingsFolder, const std::wstring& model) {
  plat::RecursiveMutexLock lock(m_lock);
  // The model name comes from the catalog; it names a file inside the db folder and nothing else.
  if (model.find_first_of(std::wstring(L"/\0", 2)) != std::wstring::npos) {
    // A rejected model also closes whatever file was open, so the previous model's file does not
    // stay in use.
    CloseDatabase();
    return false;
  }
  const std::wstring path = DatabasePath(settingsFolder, model);
  m_path = plat::ToUtf8(path);

  std::error_code ec;
  bool result;
  // When the check itself fails, ec is set and exists returns false, so the create path runs
  // instead.
  if (std::filesystem::exists(std::filesystem::path(m_path), ec)) {
    // Asking again for the file already open keeps the connection. Any other file replaces it,
    // because OpenConnection closes the old connection first.
    result = (m_db.IsOpen() && m_open_path == m_path) || OpenExisting(m_path);
  } else {
    plat::CreateFolderTree(plat::WithTrailingSeparator(settingsFolder) + L"db");
    result = CreateDatabase();
  }
  // m_opened records success only; the destructor relies on it to decide whether to close.
  m_opened = result;
  // A write needs the file and, for its journal, its folder.
  const std::string folder = m_path.substr(0, m_path.rfind('/') + 1);
  // Any one of three signs makes the store read-only: SQLite opened the file read-only, the file
  // is not writable, or the folder does not allow creating the journal and log files. After a
  // failed open the flag stays false.
  m_read_only = result && (m_db.IsReadOnly() || ::access(m_path.c_str(), W_OK) != 0 ||
                           ::access(folder.c_str(), W_OK | X_OK) != 0);
  if (!result) ORVEK_TRACE("store: %s cannot be opened", m_path.c_str());
  if (m_read_only) ORVEK_TRACE("store: %s is read-only", m_path.c_str());
  return result;
}

bool SettingsStore::OpenExisting(const std::string& path) {
  // Cleared first, so a failed open never looks as if this path were the open one.
  m_open_path.clear();
  // A file of ours that others can read (made by an earlier version) becomes private.
  struct stat file {};
  // Only a regular file owned by this user with some group or other bit set is changed. Masking
  // with 0700 keeps just the owner bits, so 0644 becomes 0600. A failing chmod is ignored.
  if (::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::getuid() &&
      (file.st_mode & 077) != 0) {
    ::chmod(path.c_str(), file.st_mode & 0700);
  }
  if (!m_db.OpenConnection(path.c_str(), kOpenExisting)) return false;
  m_open_path = path;
  // Stays -1 when the query cannot run, as on a file that is not a database. sqlite_master lists
  // every table and index in the file.
  int objects = -1;
  {
    SQLiteStatement st;
    m_db.Prepare(st, "SELECT count(*) FROM sqlite_master", -1);
    if (st.Step() == SQLITE_ROW) objects = st.GetInt(0);
  }
  if (objects < 0) {
    // Not a database (or unreadable): every later operation would fail quietly.  Say so now and
    // leave the file as it is.
    m_db.Close();
    m_open_path.clear();
    return false;
  }
  // A file without a single table is one whose creation was cut short (the file appears before
  // its first table); there is nothing in it to keep, so it gets the schema.  Files with tables
  // are used as they are.
  if (objects == 0) return RunSchema();
  return true;
}

bool SettingsStore::CreateDatabase() {
  // The same shortcut as in OpenDatabase: the file already open is kept.
  if (m_db.IsOpen() && m_open_path == m_path) return true;
  m_open_path.clear();
  // The file holds texts the user stores (which can be passwords): created for the user alone.
  // SQLite gives its journal files the mode of the database file.
  const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // The descriptor exists only to create the file with mode 0600, less the umask. With O_EXCL the
  // call fails on any path that already exists, and SQLite then opens that path as it is.
  if (fd >= 0) ::close(fd);
  if (!m_db.OpenConnection(m_path.c_str(), kOpenOrCreate)) return false;
  m_open_path = m_path;
  // A new file always gets the full schema; IF NOT EXISTS keeps this harmless on a file that
  // already has tables.
  return RunSchema();
}

bool SettingsStore::RunSchema() {
  // One unit, so that an interrupted creation leaves no half schema behind.  A failing statement
  // does not stop the others.
  WriteBatch batch(m_db);
  bool ok = true;
  for (const char* sql : kSchema) {
    // Each failure is traced by Execute; the loop carries on, so the rest of the schema is still
    // created.
    if (m_db.Execute(sql, nullptr, nullptr) != SQLITE_OK) ok = false;
  }
  return batch.Commit() && ok;
}

void SettingsStore::CloseDatabase() {
  plat::RecursiveMutexLock lock(m_lock);
  // Every statement of the store is finalised before its operation lets go of the lock, so the
  // close does not meet open statements here.
  m_db.Close();
  // Clearing m_open_path makes the next open of the same path go to the file again instead of
  // reusing the connection.
  m_open_path.clear();
  m_opened = false;
  m_read_only = false;
}

bool SettingsStore::SwitchModel(const std::wstring& settingsFolder, const std::wstring& model) {
  plat::RecursiveMutexLock lock(m_lock);
  // After the close, OpenDatabase cannot take its reuse shortcut, so the file is always opened
  // afresh.
  if (m_opened) CloseDatabase();
  return OpenDatabase(settingsFolder, model);
}

int SettingsStore::InsertedId(bool ok) const {
  if (!ok) return 0;
  // The connection's last insert belongs to this operation only because the lock keeps other
  // operations out. The 64-bit row id is narrowed to int here.
  return static_cast<int>(m_db.LastInsertRowId());
}

// The tables' ids only ever count up (AUTOINCREMENT): without this a store that once held 255
// programs or texts could never give a button another one.  Ids of removed rows are reused only
// then, so files and buttons of stores below the limit keep the ids they always had.
int SettingsStore::ButtonReferenceId(const char* table, const char* column) {
  SQLiteStatement st;
  // sqlite_sequence holds the highest id ever handed out for each AUTOINCREMENT table. Before a
  // table's first insert there is no row, or no sqlite_sequence table at all so Prepare fails;
  // either way counted is 0.
  m_db.Prepare(st, "SELECT seq FROM sqlite_sequence WHERE name = ?", -1);
  st.BindText(1, table, -1);
  const int counted = st.Step() == SQLITE_ROW ? st.GetInt(0) : 0;
  // 0 tells the caller to let SQLite pick the id.
  if (counted < kMaxButtonReferenceId) return 0;
  // The table and column names are joined into the SQL text rather than bound, since SQLite binds
  // only values; both callers pass fixed names.
  const std::string used = std::string("SELECT ") + column + " FROM " + table + " WHERE " + column +
                           " BETWEEN 1 AND ? ORDER BY " + column;
  SQLiteStatement ids;
  m_db.Prepare(ids, used.c_str(), -1);
  ids.BindInt(1, kMaxButtonReferenceId);
  int next = 1;
  while (ids.Step() == SQLITE_ROW && ids.GetInt(0) == next) ++next;
  return next <= kMaxButtonReferenceId ? next : -1;
}

// --- configuration values ----------------------------------------------------------------

bool SettingsStore::GetConfigValue(int profile, const std::wstring& key, std::wstring& value) {
  // Cleared before anything can fail, so a missing row leaves an empty value.
  value.clear();
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT value FROM t_configdata WHERE profile = ? and key = ?", -1);
  st.BindInt(1, profile);
  BindText(st, 2, key);
  if (st.Step() != SQLITE_ROW) return false;
  value = ColumnText(st, 0);
  return true;
}

bool SettingsStore::SetConfigValue(int profile, const std::wstring& key, const std::wstring& value) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // This is only an UPDATE. A key with no row for the profile stays missing, yet the step still
  // ends with SQLITE_DONE and true comes back. The rows themselves come from SeedProfileConfig.
  m_db.Prepare(st, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?", -1);
  BindText(st, 1, value);
  st.BindInt(2, profile);
  BindText(st, 3, key);
  return WriteOk(st.Step());
}

int SettingsStore::GetConfigInt(int profile, const std::wstring& key) {
  std::wstring value;
  GetConfigValue(profile, key, value);
  // A missing row hands ParseDecimal an empty text.
  return plat::ParseDecimal(value);
}

bool SettingsStore::SetConfigInt(int profile, const std::wstring& key, int value) {
  return SetConfigValue(profile, key, std::to_wstring(value));
}

bool SettingsStore::SeedProfileConfig(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  SQLiteStatement st;
  // One statement serves all the defaults and is rewound and rebound each round. A failing row
  // does not stop the rest.
  m_db.Prepare(st, kInsertConfig, -1);
  bool ok = true;
  for (const ConfigDefault& entry : ConfigDefaults()) {
    st.Reset();
    st.BindInt(1, profile);
    BindText(st, 2, entry.key);
    BindText(st, 3, entry.seed);
    if (!WriteOk(st.Step())) ok = false;
  }
  st.Finalize();
  return batch.Commit() && ok;
}

bool SettingsStore::ResetProfileConfig(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  bool ok = true;
  for (const ConfigDefault& entry : ConfigDefaults()) {
    // Entries without a reset value keep whatever the profile holds.
    if (entry.reset == nullptr) continue;
    // SetConfigValue takes the recursive lock again and runs inside this batch.
    if (!SetConfigValue(profile, entry.key, entry.reset)) ok = false;
  }
  return batch.Commit() && ok;
}

// --- profiles ----------------------------------------------------------------------------

int SettingsStore::AddProfile(const ProfileInfo& info) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  int id;
  {
    SQLiteStatement st;
    // Status and type are stored as 0 whatever info holds, and the name is stored as given, not
    // localised.
    m_db.Prepare(st, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);", -1);
    BindText(st, 1, info.name);
    st.BindInt(2, 0);
    BindText(st, 3, info.app);
    st.BindInt(4, 0);
    // 0 when the insert failed. The statement's scope ends here, so it is finalised before the
    // seeding and the commit.
    id = InsertedId(WriteOk(st.Step()));
  }
  // A profile without its configuration rows could never store those settings: seed only a
  // profile that exists, in the same unit as its row.
  if (id > 0) SeedProfileConfig(id);
  // A failed commit turns a good id into 0; a failed seed does not.
  return batch.Commit() ? id : 0;
}

bool SettingsStore::RenameProfile(int profile, const std::wstring& name) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_profile_data SET name = ? WHERE profile = ?", -1);
  BindText(st, 1, name);
  st.BindInt(2, profile);
  // As with every UPDATE here, a profile id with no row still gives true.
  return WriteOk(st.Step());
}

bool SettingsStore::GetProfileApp(int profile, std::wstring& app) {
  app.clear();
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT app FROM t_profile_data WHERE profile = ?", -1);
  st.BindInt(1, profile);
  if (st.Step() != SQLITE_ROW) return false;
  app = ColumnText(st, 0);
  return true;
}

bool SettingsStore::SetProfileApp(int profile, const std::wstring& app) {
  plat::RecursiveMutexLock lock(m_lock);
  // An update of a missing row succeeds in SQL; a link given to no profile must not.
  std::wstring old;
  if (!GetProfileApp(profile, old)) return false;
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_profile_data SET app = ? WHERE profile = ?", -1);
  BindText(st, 1, app);
  st.BindInt(2, profile);
  return WriteOk(st.Step());
}

bool SettingsStore::LinkProfileApp(int profile, const std::wstring& name) {
  // The name is cleaned before the unit starts, so an invalid name or a missing profile fails with
  // nothing written.
  const std::wstring clean = ProfileLinks::CleanName(name);
  std::wstring own;
  if (clean.empty() || !GetProfileApp(profile, own)) return false;
  // Every profile's list is read and rewritten in one unit, so a link is never held by two
  // profiles or lost between them. For example, linking "blender" to profile 2 while profile 3
  // holds "steam_app_730;blender" leaves profile 3 with "steam_app_730" and adds "blender" to
  // profile 2.
  return RunAsOneUnit([&] {
    std::vector<ProfileInfo> profiles;
    ListProfiles(profiles);
    bool ok = true;
    for (const ProfileInfo& p : profiles) {
      ProfileLinks links = ProfileLinks::Parse(p.app);
      if (p.profile == profile) {
        // Add refuses a name that is already present, whatever its case, so a repeated link writes
        // nothing and still counts as success.
        if (links.Add(clean)) ok = SetProfileApp(p.profile, links.Format()) && ok;
      } else if (links.Remove(clean)) {
        // One application leads to one profile: the link moves.
        ok = SetProfileApp(p.profile, links.Format()) && ok;
      }
    }
    return ok;
  });
}

bool SettingsStore::UnlinkProfileApp(int profile, const std::wstring& name) {
  plat::RecursiveMutexLock lock(m_lock);
  std::wstring stored;
  if (!GetProfileApp(profile, stored)) return false;
  ProfileLinks links = ProfileLinks::Parse(stored);
  // The name is matched as given, without CleanName; false when it was not linked, and nothing is
  // written then.
  if (!links.Remove(name)) return false;
  return SetProfileApp(profile, links.Format());
}

bool SettingsStore::GetProfileName(int profile, std::wstring& name) {
  name.clear();
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT name FROM t_profile_data WHERE profile = ?", -1);
  st.BindInt(1, profile);
  if (st.Step() != SQLITE_ROW) return false;
  // Localised like FillProfile, with the language read at the moment of the call.
  name = LocalizeProfileName(ColumnText(st, 0), plat::CurrentLanguage.load());
  return true;
}

int SettingsStore::ListProfiles(std::vector<ProfileInfo>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_profile_data", -1);
  return ReadRows(st, list, FillProfile);
}

bool SettingsStore::SetActiveProfile(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  SQLiteStatement st;
  // Clears every profile first, so afterwards at most one row carries status 1. The result of this
  // first step is not checked.
  m_db.Prepare(st, "UPDATE t_profile_data SET status = ?", -1);
  st.BindInt(1, 0);
  st.Step();
  // Prepare finalises the first statement before compiling the second into the same object.
  m_db.Prepare(st, "UPDATE t_profile_data SET status = ? WHERE profile = ?", -1);
  st.BindInt(1, 1);
  st.BindInt(2, profile);
  // A profile id with no row still ends with SQLITE_DONE; no profile is active then, and true can
  // still come back.
  const bool ok = WriteOk(st.Step());
  // The statement is finalised before the commit, so the unit ends with none of its statements
  // open.
  st.Finalize();
  return batch.Commit() && ok;
}

int SettingsStore::GetActiveProfile() {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT profile FROM t_profile_data WHERE status = ?", -1);
  st.BindInt(1, 1);
  // 0 when no profile is active. If several rows carry status 1, the first row SQLite returns
  // wins.
  return st.Step() == SQLITE_ROW ? st.GetInt(0) : 0;
}

int SettingsStore::SetUpProfiles() {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  std::vector<ProfileInfo> list;
  // An empty table, as in a new file, gets four profiles named from the current language's word
  // and numbered 1 to 4. Id 1 is then activated, the id the first insert of a fresh AUTOINCREMENT
  // table receives; the checks below cover files where it does not exist.
  if (ListProfiles(list) == 0) {
    // Named in the language of this moment; later reads show them in the language of the reader.
    const std::wstring word = plat::LanText(61);
    for (int number = 1; number <= 4; ++number) {
      ProfileInfo info;
      info.name = plat::FormatW(L"%s %d", word.c_str(), number);
      AddProfile(info);
    }
    SetActiveProfile(1);
  }
  int current = GetActiveProfile();
  // Covers a file in which no row is active.
  if (current < 1) {
    SetActiveProfile(1);
    current = GetActiveProfile();
  }
  // ListProfiles clears and refills list. If the file holds no profile at all, current stays 0 and
  // 0 is returned.
  if (current < 1 && ListProfiles(list) > 0) {
    // No profile 1 in this file: the pages still need a profile that exists.
    SetActiveProfile(list.front().profile);
    current = GetActiveProfile();
  }
  // The commit result is ignored; the caller gets the active id either way.
  batch.Commit();
  return current;
}

bool SettingsStore::ResetProfile(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  // Both steps run even when the first fails. Every key assignment of the profile is removed, on
  // every fn layer.
  const bool keys = DeleteProfileKeyMacros(profile);
  const bool config = ResetProfileConfig(profile);
  return batch.Commit() && keys && config;
}

// --- texts -------------------------------------------------------------------------------

int SettingsStore::AddText(const TextInfo& info) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Past the limit with every low id taken, the text is still stored; buttons cannot take it.
  const int id = ButtonReferenceId("t_text_data", "text_id");
  m_db.Prepare(st, "INSERT INTO t_text_data(text_id, name, status, content, type) VALUES (?, ?, ?, ?, ?);", -1);
  // When id is 0 or -1, parameter 1 stays unbound. NULL then goes into the INTEGER PRIMARY KEY
  // column, and SQLite hands out the next AUTOINCREMENT id.
  if (id > 0) st.BindInt(1, id);
  BindText(st, 2, info.name);
  st.BindInt(3, 0);
  BindText(st, 4, info.content);
  st.BindInt(5, 0);
  return InsertedId(WriteOk(st.Step()));
}

bool SettingsStore::DeleteText(int text_id) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Buttons that refer to the text are not changed.
  m_db.Prepare(st, "DELETE FROM t_text_data WHERE text_id = ?", -1);
  st.BindInt(1, text_id);
  return WriteOk(st.Step());
}

bool SettingsStore::RenameText(int text_id, const std::wstring& name) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_text_data SET name = ? WHERE text_id = ?", -1);
  BindText(st, 1, name);
  st.BindInt(2, text_id);
  return WriteOk(st.Step());
}

bool SettingsStore::GetTextName(int text_id, std::wstring& name) {
  name.clear();
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT name FROM t_text_data WHERE text_id = ?", -1);
  st.BindInt(1, text_id);
  if (st.Step() != SQLITE_ROW) return false;
  name = ColumnText(st, 0);
  return true;
}

bool SettingsStore::SetTextContent(int text_id, const std::wstring& content) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_text_data SET content = ? WHERE text_id = ?", -1);
  BindText(st, 1, content);
  st.BindInt(2, text_id);
  return WriteOk(st.Step());
}

bool SettingsStore::GetTextContent(int text_id, std::wstring& content) {
  content.clear();
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT content FROM t_text_data WHERE text_id = ?", -1);
  st.BindInt(1, text_id);
  if (st.Step() != SQLITE_ROW) return false;
  content = ColumnText(st, 0);
  return true;
}

int SettingsStore::ListTexts(std::vector<TextInfo>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_text_data", -1);
  return ReadRows(st, list, FillText);
}

// --- button assignments ------------------------------------------------------------------

int SettingsStore::SaveKeyMacro(const KeyMacroData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  int id = 0;
  {
    SQLiteStatement st;
    // The program or address the replaced row pointed at goes with it, unless another button
    // still uses it (a copied profile): no rows nobody refers to are left behind.
    int oldOther = 0;
    // Only a row of macro_type 9 or 10 has its macro_value remembered, for the clean-up at the
    // end.
    m_db.Prepare(st,
                 "SELECT macro_value FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ? "
                 "and macro_type IN (9, 10)",
                 -1);
    st.BindInt(1, data.profile);
    st.BindInt(2, data.fn_layer);
    st.BindInt(3, data.key_code);
    if (st.Step() == SQLITE_ROW) oldOther = st.GetInt(0);
    // The old assignment for this profile, layer and key is always removed first, so this method
    // keeps at most one row per key.
    m_db.Prepare(st, "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?", -1);
    st.BindInt(1, data.profile);
    st.BindInt(2, data.fn_layer);
    st.BindInt(3, data.key_code);
    st.Step();
    // Both values zero means the key is only cleared: nothing is inserted and 0 comes back.
    if (data.macro_value != 0 || data.macro_value2 != 0) {
      m_db.Prepare(st,
                   "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc,       "
                   "              macro_type, macro_value, macro_value2, macro_value3, macro_desc) \t\t\t\t\t VALUES "
                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                   -1);
      st.BindInt(1, data.profile);
      st.BindInt(2, data.fn_layer);
      st.BindInt(3, data.key_code);
      st.BindInt(4, data.layout_value);
      BindText(st, 5, data.layout_desc);
      st.BindInt(6, data.macro_type);
      st.BindInt(7, data.macro_value);
      st.BindInt(8, data.macro_value2);
      st.BindInt(9, data.macro_value3);
      BindText(st, 10, data.macro_desc);
      id = InsertedId(WriteOk(st.Step()));
    }
    // This runs after the insert. A new assignment that keeps the same macro_value with type 9 or
    // 10 therefore still counts as a user, and the row stays.
    if (oldOther != 0) {
      m_db.Prepare(st,
                   "DELETE FROM t_key_otherdata WHERE macro_value = ? and NOT EXISTS (SELECT 1 FROM "
                   "t_key_macro_data WHERE macro_type IN (9, 10) and macro_value = ?)",
                   -1);
      st.BindInt(1, oldOther);
      st.BindInt(2, oldOther);
      st.Step();
    }
  }
  return batch.Commit() ? id : 0;
}

bool SettingsStore::GetKeyMacro(int profile, int key_code, KeyMacroData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Only layer 0 is read; SetKeyMacroDesc and ListKeyMacros work on layer 0 as well.
  m_db.Prepare(st, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?", -1);
  st.BindInt(1, profile);
  st.BindInt(2, 0);
  st.BindInt(3, key_code);
  if (st.Step() != SQLITE_ROW) return false;
  FillKeyMacro(st, data);
  return true;
}

bool SettingsStore::SetKeyMacroDesc(int profile, int key_code, const std::wstring& macro_desc) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and key_code = ?",
               -1);
  BindText(st, 1, macro_desc);
  st.BindInt(2, profile);
  st.BindInt(3, 0);
  st.BindInt(4, key_code);
  return WriteOk(st.Step());
}

int SettingsStore::ListKeyMacros(int profile, std::vector<KeyMacroData>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?", -1);
  st.BindInt(1, profile);
  st.BindInt(2, 0);
  return ReadRows(st, list, FillKeyMacro);
}

bool SettingsStore::DeleteProfileKeyMacros(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Unlike the lookups above, this covers every fn layer.
  m_db.Prepare(st, "DELETE FROM t_key_macro_data WHERE profile = ?", -1);
  st.BindInt(1, profile);
  return WriteOk(st.Step());
}

int SettingsStore::AddKeyOtherData(const std::wstring& macro_desc, const std::wstring& param, int type) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  const int id = ButtonReferenceId("t_key_otherdata", "macro_value");
  // Unlike AddText, nothing is stored and 0 is returned when every low id is taken.
  if (id < 0) return 0;
  m_db.Prepare(st, "INSERT INTO t_key_otherdata(macro_value, macro_desc, param, type) VALUES (?, ?, ?, ?);", -1);
  // Left unbound, parameter 1 is NULL and SQLite chooses the id.
  if (id > 0) st.BindInt(1, id);
  BindText(st, 2, macro_desc);
  BindText(st, 3, param);
  st.BindInt(4, type);
  return InsertedId(WriteOk(st.Step()));
}

bool SettingsStore::DeleteKeyOtherData(int macro_value) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Rows of t_key_macro_data that point here are left as they are; GetKeyOtherData then reports
  // false for them.
  m_db.Prepare(st, "DELETE FROM t_key_otherdata WHERE macro_value = ?", -1);
  st.BindInt(1, macro_value);
  return WriteOk(st.Step());
}

bool SettingsStore::GetKeyOtherData(int macro_value, std::wstring& macro_desc, std::wstring& param, int& type) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT macro_desc, param, type FROM t_key_otherdata WHERE macro_value = ?", -1);
  st.BindInt(1, macro_value);
  // A button whose payload row is gone must not launch or open whatever the outputs held.
  if (st.Step() != SQLITE_ROW) return false;
  macro_desc = ColumnText(st, 0);
  param = ColumnText(st, 1);
  type = st.GetInt(2);
  return true;
}

// --- lighting ----------------------------------------------------------------------------

int SettingsStore::CountLights(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "select count(*) FROM t_light_data WHERE profile = ?", -1);
  st.BindInt(1, profile);
  // count(*) always yields a row, so 0 from the fallback means the query itself failed.
  return st.Step() == SQLITE_ROW ? st.GetInt(0) : 0;
}

int SettingsStore::AddLight(const LightData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st,
               "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, \t\t\t\t\t colorful, "
               "colorindex, color_value, config_func, reserved, status) \t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?);",
               -1);
  st.BindInt(1, data.profile);
  BindText(st, 2, data.name);
  st.BindInt(3, data.mode);
  st.BindInt(4, data.brightness);
  st.BindInt(5, data.speed);
  st.BindInt(6, data.direction);
  st.BindInt(7, data.colorful);
  st.BindInt(8, data.colorindex);
  st.BindInt(9, data.color_value);
  st.BindInt(10, data.config_func);
  st.BindInt(11, data.reserved);
  st.BindInt(12, data.status);
  return InsertedId(WriteOk(st.Step()));
}

bool SettingsStore::UpdateLight(int profile, int mode, const LightData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Name, mode, status and profile are left alone. Every row of the profile with that mode is
  // updated, and when there is none the result is still true.
  m_db.Prepare(st,
               "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?,\t\t\t "
               "color_value = ?, config_func = ?, reserved = ? WHERE profile = ? AND mode = ?",
               -1);
  st.BindInt(1, data.brightness);
  st.BindInt(2, data.speed);
  st.BindInt(3, data.direction);
  st.BindInt(4, data.colorful);
  st.BindInt(5, data.colorindex);
  st.BindInt(6, data.color_value);
  st.BindInt(7, data.config_func);
  st.BindInt(8, data.reserved);
  st.BindInt(9, profile);
  st.BindInt(10, mode);
  return WriteOk(st.Step());
}

bool SettingsStore::SetActiveLight(int profile, int mode) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  SQLiteStatement st;
  // The same two steps as SetActiveProfile, limited to one profile's rows.
  m_db.Prepare(st, "UPDATE t_light_data SET status = ? WHERE profile = ?", -1);
  st.BindInt(1, 0);
  st.BindInt(2, profile);
  st.Step();
  m_db.Prepare(st, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", -1);
  st.BindInt(1, 1);
  st.BindInt(2, profile);
  st.BindInt(3, mode);
  const bool ok = WriteOk(st.Step());
  st.Finalize();
  return batch.Commit() && ok;
}

int SettingsStore::GetActiveLightMode(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", -1);
  st.BindInt(1, profile);
  st.BindInt(2, 1);
  // 0 both when no light is active and when the active one has mode 0.
  return st.Step() == SQLITE_ROW ? st.GetInt(0) : 0;
}

bool SettingsStore::GetLight(int profile, int mode, LightData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", -1);
  st.BindInt(1, profile);
  st.BindInt(2, mode);
  if (st.Step() != SQLITE_ROW) return false;
  FillLight(st, data);
  return true;
}

int SettingsStore::ListLights(int profile, std::vector<LightData>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_light_data WHERE profile = ?", -1);
  st.BindInt(1, profile);
  return ReadRows(st, list, FillLight);
}

bool SettingsStore::EnsureDefaultLights(int profile) {
  plat::RecursiveMutexLock lock(m_lock);
  // false here also means nothing was needed: a profile with any light row is left as it is.
  if (CountLights(profile) >= 1) return false;
  WriteBatch batch(m_db);
  bool ok = true;
  for (const LightDefault& entry : DefaultLights()) {
    LightData row;
    row.profile = profile;
    row.name = entry.name;
    row.mode = entry.mode;
    row.brightness = kDefaultLightBrightness;
    row.speed = kDefaultLightSpeed;
    row.direction = 0;
    row.colorful = 1;
    row.colorindex = 0;
    row.color_value = kDefaultLightColor;
    row.config_func = entry.config_func;
    row.reserved = entry.reserved;
    row.status = 0;
    // AddLight returns 0 on a failed insert; the remaining rows are still tried.
    if (AddLight(row) == 0) ok = false;
  }
  // The default mode is activated in the same unit as the rows it needs.
  if (!SetActiveLight(profile, kDefaultActiveLightMode)) ok = false;
  return batch.Commit() && ok;
}

// --- macros ------------------------------------------------------------------------------

int SettingsStore::AddMacro(const std::wstring& name) {
  MacroData data;
  data.name = name;
  data.play_type = 0;
  data.play_times = 1;
  data.delay_type = 1;
  data.delay_time = 0;
  return AddMacro(data);
}

int SettingsStore::AddMacro(const MacroData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(
      st, "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, ?, ?, ?, ?);", -1);
  BindText(st, 1, data.name);
  st.BindInt(2, data.play_type);
  st.BindInt(3, data.play_times);
  st.BindInt(4, data.delay_type);
  st.BindInt(5, data.delay_time);
  return InsertedId(WriteOk(st.Step()));
}

bool SettingsStore::RenameMacro(int macro_id, const std::wstring& name) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?", -1);
  BindText(st, 1, name);
  st.BindInt(2, macro_id);
  return WriteOk(st.Step());
}

bool SettingsStore::DeleteMacro(int macro_id) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  bool ok;
  {
    SQLiteStatement st;
    m_db.Prepare(st, "DELETE FROM t_macro_data WHERE macro_id = ?", -1);
    st.BindInt(1, macro_id);
    ok = WriteOk(st.Step());
    // The records are deleted only after the macro row's delete succeeded. A macro id with no row
    // still ends in SQLITE_DONE, so its records are removed too.
    if (ok) {
      m_db.Prepare(st, "DELETE FROM t_macrorecord WHERE macro_id = ?", -1);
      st.BindInt(1, macro_id);
      ok = WriteOk(st.Step());
    }
  }
  return batch.Commit() && ok;
}

bool SettingsStore::GetMacro(int macro_id, MacroData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_macro_data WHERE macro_id = ?", -1);
  st.BindInt(1, macro_id);
  if (st.Step() != SQLITE_ROW) return false;
  FillMacro(st, data);
  return true;
}

bool SettingsStore::UpdateMacro(const MacroData& data) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Keyed on data.macro_id; an id with no row still gives true.
  m_db.Prepare(st,
               "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = ?,delay_time = ? WHERE "
               "macro_id = ?",
               -1);
  BindText(st, 1, data.name);
  st.BindInt(2, data.play_type);
  st.BindInt(3, data.play_times);
  st.BindInt(4, data.delay_type);
  st.BindInt(5, data.delay_time);
  st.BindInt(6, data.macro_id);
  return WriteOk(st.Step());
}

int SettingsStore::ListMacros(std::vector<MacroData>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "SELECT * FROM t_macro_data", -1);
  return ReadRows(st, list, FillMacro);
}

int SettingsStore::AddMacroItem(const MacroItem& item) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // The item's own macro_id decides which macro the event joins.
  m_db.Prepare(st, kInsertMacroItem, -1);
  BindMacroItem(st, item);
  return InsertedId(WriteOk(st.Step()));
}

bool SettingsStore::AddMacroItems(const std::vector<MacroItem>& items) {
  plat::RecursiveMutexLock lock(m_lock);
  WriteBatch batch(m_db);
  bool ok = true;
  {
    SQLiteStatement st;
    m_db.Prepare(st, kInsertMacroItem, -1);
    for (const MacroItem& item : items) {
      // Reset rewinds the statement after the previous insert. A failed row does not stop the
      // rest, and the rows that did go in are committed.
      st.Reset();
      BindMacroItem(st, item);
      if (!WriteOk(st.Step())) ok = false;
    }
  }
  return batch.Commit() && ok;
}

bool SettingsStore::ReplaceMacroItems(int macro_id, const std::vector<MacroItem>& items) {
  plat::RecursiveMutexLock lock(m_lock);
  if (!m_opened) return false;
  // A savepoint nests inside a unit the caller runs and stands alone otherwise: either the new
  // events replace the old ones or the old ones stay.
  if (m_db.Execute("SAVEPOINT replace_macro_items", nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = false;
  {
    SQLiteStatement del;
    m_db.Prepare(del, "DELETE FROM t_macrorecord WHERE macro_id = ?", -1);
    del.BindInt(1, macro_id);
    ok = WriteOk(del.Step());
  }
  {
    SQLiteStatement st;
    m_db.Prepare(st, kInsertMacroItem, -1);
    for (const MacroItem& item : items) {
      // The loop stops once the delete or an insert has failed. On the first pass, Reset only
      // rewinds the fresh statement.
      if (!ok) break;
      st.Reset();
      MacroItem own = item;
      // Each event is stored under macro_id, whatever its own macro_id says.
      own.macro_id = macro_id;
      BindMacroItem(st, own);
      ok = WriteOk(st.Step());
    }
  }
  // ROLLBACK TO undoes the delete and the inserts but keeps the savepoint, so RELEASE must still
  // run to close it. On success RELEASE alone keeps the changes, and with no outer transaction it
  // commits them.
  if (!ok) m_db.Execute("ROLLBACK TO replace_macro_items", nullptr, nullptr);
  const bool released = m_db.Execute("RELEASE replace_macro_items", nullptr, nullptr) == SQLITE_OK;
  return ok && released;
}

int SettingsStore::ListMacroItems(int macro_id, std::vector<MacroItem>& list) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  // Rows come back sorted by record_index, not in the order they were inserted.
  m_db.Prepare(st, "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC", -1);
  st.BindInt(1, macro_id);
  return ReadRows(st, list, FillMacroItem);
}

bool SettingsStore::DeleteMacroItems(int macro_id) {
  plat::RecursiveMutexLock lock(m_lock);
  SQLiteStatement st;
  m_db.Prepare(st, "DELETE FROM t_macrorecord WHERE macro_id = ?", -1);
  // The same delete as DeleteMacro's second step, leaving the macro row in place.
  st.BindInt(1, macro_id);
  return WriteOk(st.Step());
}

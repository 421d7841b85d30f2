// The settings store: one SQLite file per mouse model holding its profiles, configuration
// values, button assignments, texts, lighting rows and macros.  The program uses the single
// process-wide store (Instance()); tests may make their own.
//
// Every operation takes the store lock (recursive) for its whole run, so the user-interface
// thread and the device worker never interleave inside one operation.  Opening, creating and
// closing the file take the same lock.  Failures are return values: false, 0, an empty text or
// an empty list; nothing is shown or logged.  On a closed store every operation fails without
// side effects.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ThreadAnnotations.h"
#include "store/SQLiteDB.h"
#include "store/StoreRecords.h"

class SettingsStore {
 public:
  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  // Closes the database if it is open.
  ~SettingsStore();

  // The program's store, created on first use and closed at process exit.
  static SettingsStore& Instance();

  // "<settings folder>db/<model>_datav3.db".  The settings folder is the per-user data folder.
  static std::wstring DatabasePath(const std::wstring& settingsFolder, const std::wstring& model);

  // Opens the model's database.  An existing file is opened as it is (its tables are never
  // created or changed); a missing file is created with the full schema.  Opening the file that
  // is already open returns true without reopening; opening another file replaces the
  // connection.  False for a model name that would leave the db folder, a file that is not a
  // database, or any open failure; the store is closed afterwards then.
  bool OpenDatabase(const std::wstring& settingsFolder, const std::wstring& model);
  // Closes the connection; the store counts as closed even if SQLite still holds it.
  void CloseDatabase();
  // The model switch: closes the open file, then opens the new model's file.  Run the profile
  // set-up (SetUpProfiles) on it afterwards.
  bool SwitchModel(const std::wstring& settingsFolder, const std::wstring& model);

  bool IsOpened() const { return m_opened.load(); }
  // The open file cannot be written (its mode, its folder's, or a read-only mount): every write
  // would fail.  The user has to be told; the file is used as it is for reading.
  bool IsReadOnly() const { return m_read_only.load(); }

  // Runs several operations as one unit: they reach the file together (a crash keeps all or
  // none of them), and other threads' operations wait until the unit ends.  The body's result,
  // or false when the unit could not be committed.
  bool RunAsOneUnit(const std::function<bool()>& body);
  // UTF-8 path of the file that is or was last opened.
  std::string DatabaseFile() const;

  // --- configuration values (t_configdata) -----------------------------------------------
  // value is cleared first; true with the stored text when the profile has the key.
  bool GetConfigValue(int profile, const std::wstring& key, std::wstring& value);
  // Updates the key's row.  True also when the profile has no such row: nothing is inserted.
  bool SetConfigValue(int profile, const std::wstring& key, const std::wstring& value);
  // The value as a decimal number; 0 for a missing row or text that is not a number.
  int GetConfigInt(int profile, const std::wstring& key);
  // Stores the number as decimal text ("%d").
  bool SetConfigInt(int profile, const std::wstring& key, int value);
  // Inserts one row per configuration key with its seed value.  True when every insert worked.
  bool SeedProfileConfig(int profile);
  // Sets every key except "version" back to its reset value; keys without a row stay without.
  bool ResetProfileConfig(int profile);

  // --- profiles (t_profile_data) --------------------------------------------------------
  // Stores a new, inactive profile with the record's name and app (type 0) and seeds its
  // configuration, as one unit.  The new id, or 0.
  int AddProfile(const ProfileInfo& info);
  bool RenameProfile(int profile, const std::wstring& name);
  // The profile's stored application links (ProfileLinks form); app is cleared first.  False
  // for a profile that does not exist.
  bool GetProfileApp(int profile, std::wstring& app);
  bool SetProfileApp(int profile, const std::wstring& app);
  // Adds the application to the profile's links, taking it from any other profile (one
  // application leads to one profile), as one unit.  True also when it was linked already;
  // false for an unknown profile or a name that cannot be stored.
  bool LinkProfileApp(int profile, const std::wstring& name);
  // False for an unknown profile or a name the profile is not linked to.
  bool UnlinkProfileApp(int profile, const std::wstring& name);
  // name is cleared first; the name is shown in the current language (LocalizeProfileName).
  bool GetProfileName(int profile, std::wstring& name);
  // All profiles in table order, names localised.  The count.
  int ListProfiles(std::vector<ProfileInfo>& list);
  // Makes this the only active profile.  The result of setting it (true also for an id that
  // has no row, which leaves no profile active).
  bool SetActiveProfile(int profile);
  // The first active profile's id, or 0.
  int GetActiveProfile();

  // The profile set-up after a mouse's data are loaded: a database without profiles gets four
  // ("<text 61> 1" ... "<text 61> 4", profile 1 active); a database without an active profile
  // gets profile 1 activated, or its first profile when there is no profile 1.  Returns the id
  // of the active profile, 0 when the store has none.
  int SetUpProfiles();
  // The store side of a factory reset: removes the profile's button assignments and resets its
  // configuration.  Lighting rows, macros and texts stay.
  bool ResetProfile(int profile);

  // --- texts (t_text_data) ----------------------------------------------------------------
  // Status and type are stored as 0; the new id or 0.  Ids stay at or below
  // kMaxButtonReferenceId while one is free there (a button can then take the text).
  int AddText(const TextInfo& info);
  bool DeleteText(int text_id);
  bool RenameText(int text_id, const std::wstring& name);
  bool GetTextName(int text_id, std::wstring& name);  // cleared first
  bool SetTextContent(int text_id, const std::wstring& content);
  bool GetTextContent(int text_id, std::wstring& content);  // cleared first
  int ListTexts(std::vector<TextInfo>& list);

  // --- button assignments (t_key_macro_data, t_key_otherdata) -------------------------
  // Replaces the button's row in the record's profile and layer.  A record whose macro_value and
  // macro_value2 are both 0 only removes the row (the button gets its default function back).
  // The new row's id, or 0 (also when only the removal ran).
  int SaveKeyMacro(const KeyMacroData& data);
  // Layer 0 only.  data is left alone when the button has no row.
  bool GetKeyMacro(int profile, int key_code, KeyMacroData& data);
  bool SetKeyMacroDesc(int profile, int key_code, const std::wstring& macro_desc);
  int ListKeyMacros(int profile, std::vector<KeyMacroData>& list);  // layer 0, table order
  bool DeleteProfileKeyMacros(int profile);
  // The new row's id (a button's macro_value for program launches and web pages), or 0; 0 also
  // when every id up to kMaxButtonReferenceId is taken.
  int AddKeyOtherData(const std::wstring& macro_desc, const std::wstring& param, int type);
  // The outputs are set, and true returned, only when the row exists.
  bool GetKeyOtherData(int macro_value, std::wstring& macro_desc, std::wstring& param, int& type);
  bool DeleteKeyOtherData(int macro_value);

  // --- lighting (t_light_data) ------------------------------------------------------------
  int CountLights(int profile);  // 0 also when the count fails
  int AddLight(const LightData& data);
  // Writes brightness ... reserved of data into the row of (profile, mode).
  bool UpdateLight(int profile, int mode, const LightData& data);
  bool SetActiveLight(int profile, int mode);
  int GetActiveLightMode(int profile);                    // 0 when no mode is active
  bool GetLight(int profile, int mode, LightData& data);  // data left alone without a row
  int ListLights(int profile, std::vector<LightData>& list);
  // A profile without lighting rows gets the seven default rows, mode 3 active.  True when the
  // rows were added.
  bool EnsureDefaultLights(int profile);

  // --- macros (t_macro_data, t_macrorecord) -----------------------------------------------
  // A new macro played once (play_type 0, play_times 1, delay_type 1, delay_time 0).
  int AddMacro(const std::wstring& name);
  int AddMacro(const MacroData& data);
  bool RenameMacro(int macro_id, const std::wstring& name);
  // Removes the macro, then its events.  True when both went (also for an unknown id).
  bool DeleteMacro(int macro_id);
  bool GetMacro(int macro_id, MacroData& data);  // data left alone without a row
  bool UpdateMacro(const MacroData& data);
  int ListMacros(std::vector<MacroData>& list);
  int AddMacroItem(const MacroItem& item);
  // All events in one transaction; a failing event does not stop the others.  True when every
  // event was stored.
  bool AddMacroItems(const std::vector<MacroItem>& items);
  int ListMacroItems(int macro_id, std::vector<MacroItem>& list);  // ascending record_index
  // The macro's events become exactly items (their macro_id set to macro_id), as one unit: when
  // any removal or insert fails the old events stay.  True when the new events were stored.
  bool ReplaceMacroItems(int macro_id, const std::vector<MacroItem>& items);
  bool DeleteMacroItems(int macro_id);

 private:
  class WriteBatch;

  bool OpenExisting(const std::string& path) ORVEK_REQUIRES(m_lock);
  bool CreateDatabase() ORVEK_REQUIRES(m_lock);
  bool RunSchema() ORVEK_REQUIRES(m_lock);
  int InsertedId(bool ok) const ORVEK_REQUIRES(m_lock);
  // The id a new row of a table that buttons refer to gets: 0 lets the table count on, as long
  // as its count has not passed kMaxButtonReferenceId; past it the lowest free id up to it, and
  // -1 when none is free.
  int ButtonReferenceId(const char* table, const char* column) ORVEK_REQUIRES(m_lock);

  mutable plat::RecursiveMutex m_lock;
  SQLiteDB m_db ORVEK_GUARDED_BY(m_lock);
  std::string m_path ORVEK_GUARDED_BY(m_lock);       // the file named by the last OpenDatabase
  std::string m_open_path ORVEK_GUARDED_BY(m_lock);  // the file m_db is connected to, empty when closed
  std::atomic<bool> m_opened{false};
  std::atomic<bool> m_read_only{false};
};

// A registry key kept as a folder with one values file.  Values are text (the program stores
// every number as decimal text).  Writes replace the whole file atomically (temporary file,
// fsync, rename), so a crash mid-write leaves the old or the new file, never half of one.  In a
// damaged file (foreign lines, a cut last line, invalid UTF-8) only the bad lines are lost.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace plat {

class RegistryKey {
 public:
  using Values = std::map<std::wstring, std::wstring>;

  explicit RegistryKey(std::wstring folder);

  const std::wstring& Folder() const { return m_folder; }
  bool Exists() const;
  bool Create();  // the folder with its parents; true when the key exists afterwards

  std::optional<std::wstring> QueryString(const std::wstring& name) const;
  Values ReadAll() const;
  // Both fail (false) when the key does not exist or the file cannot be written.
  bool SetString(const std::wstring& name, const std::wstring& value);
  bool DeleteValue(const std::wstring& name);

  // The file format, exposed for tests.
  static std::string Serialize(const Values& values);
  static Values Parse(const std::string& bytes);

 private:
  bool Update(const std::wstring& name, const std::wstring* value);
  std::string ValuesPath() const;

  std::wstring m_folder;
};

}  // namespace plat

// The applications a profile is linked to: when one of them has the focus, the profile becomes
// the active one.  They live in the profile's `app` text of t_profile_data in this form:
//
//   the names separated by ';'    e.g.  "steam_app_730;blender"
//
// An empty text, the one every profile had before links existed, reads as "no link".  A name is
// matched, without regard to case, against the focused window's class (WM_CLASS instance or
// class, or a Wayland application id) and the executable's file name.  Blanks around a name are
// dropped; a name can hold no ';' and no line break.
#pragma once

#include <string>
#include <vector>

class ProfileLinks {
 public:
  ProfileLinks() = default;
  // Reads the stored text; empty names and repeats are skipped.
  static ProfileLinks Parse(const std::wstring& stored);
  // The name as it is stored (blanks around it dropped), or empty when it cannot be one.
  static std::wstring CleanName(const std::wstring& name);

  // The stored form; empty without a link.
  std::wstring Format() const;
  const std::vector<std::wstring>& Names() const { return m_names; }
  bool Empty() const { return m_names.empty(); }

  // Whether name is one of the links (no regard to case).
  bool Has(const std::wstring& name) const;
  // False when the name is no valid name or is there already.
  bool Add(const std::wstring& name);
  // False when the name was not there.
  bool Remove(const std::wstring& name);

 private:
  std::vector<std::wstring> m_names;
};

// Whether a and b are the same application name (no regard to case).
bool SameAppName(const std::wstring& a, const std::wstring& b);

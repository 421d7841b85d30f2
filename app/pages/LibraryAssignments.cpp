/*
 * Walks every stored profile's key macro rows and runs an action on each row whose function type
 * and value match, counting the rows the action reports as changed. Rename writes the description;
 * Remove clears the values, then rereads the row to learn whether it really changed.
 */
#include "app/pages/LibraryAssignments.h"

#include <vector>

#include "store/SettingsStore.h"

namespace library_assignments {
namespace {

// Only rows for which fn returns true are counted, so the result is 0 when no profile has a
// matching button or every action fails.
template <typename Fn>
int ForEachAssignment(SettingsStore& store, KeyFunctionType type, int value, Fn fn) {
  int changed = 0;
  std::vector<ProfileInfo> profiles;
  store.ListProfiles(profiles);
  for (const ProfileInfo& profile : profiles) {
    std::vector<KeyMacroData> keys;
    store.ListKeyMacros(profile.profile, keys);
    for (const KeyMacroData& key : keys) {
      if (key.macro_type == static_cast<int>(type) && key.macro_value == value && fn(key)) ++changed;
    }
  }
  return changed;
}

}  // namespace

int Rename(SettingsStore& store, KeyFunctionType type, int value, const std::wstring& name) {
  return ForEachAssignment(store, type, value, [&](const KeyMacroData& key) {
    return store.SetKeyMacroDesc(key.profile, key.key_code, name);
  });
}

int Remove(SettingsStore& store, KeyFunctionType type, int value) {
  return ForEachAssignment(store, type, value, [&](const KeyMacroData& key) {
    KeyMacroData cleared = key;
    cleared.macro_value = 0;
    cleared.macro_value2 = 0;
    store.SaveKeyMacro(cleared);  // a row without values only removes the button's row
    // Success is judged by rereading: the row is gone, or its type or value no longer match the
    // one cleared.
    KeyMacroData after;
    return !store.GetKeyMacro(key.profile, key.key_code, after) || after.macro_type != key.macro_type ||
           after.macro_value != key.macro_value;
  });
}

}  // namespace library_assignments

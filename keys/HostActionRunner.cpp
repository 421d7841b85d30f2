/*
 * Runs the host-side key functions of the active profile: launching a stored program, opening a
 * stored web address or typing a stored text. Run first turns the value the key reported into the
 * value used to look up the stored entry (ResolveValue), then dispatches on the function type.
 * Each action fetches its entry from m_store and returns false when the entry is missing or
 * belongs to another type. Web addresses pass through WebAddressOf and WebUrlOf before they are
 * opened.
 */
#include "keys/HostActionRunner.h"

#include <vector>

#include "keys/KeyFunctionType.h"
#include "platform/os/Shell.h"

namespace {

const std::wstring kHttps = L"https://";
const std::wstring kHttp = L"http://";

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool HostActionRunner::Run(int type, int reportedValue) {
  const int value = ResolveValue(type, reportedValue);
  switch (static_cast<KeyFunctionType>(type)) {
    case KeyFunctionType::LaunchProgram:
      return LaunchStoredProgram(value);
    case KeyFunctionType::OpenWebPage:
      return OpenStoredAddress(value);
    case KeyFunctionType::SendText:
      return TypeStoredText(value);
    default:
      // Types other than the three actions do nothing and give false.
      return false;
  }
}

// For host-executed types only the low byte of the reported value is compared. The first macro of
// the active profile with the same type and the same low byte supplies the full value; for
// example, a reported 0x05 matching a stored 0x1205 gives 0x1205. Without a match, or for other
// types, the reported value is used unchanged.
int HostActionRunner::ResolveValue(int type, int reportedValue) {
  if (!IsHostExecuted(type)) return reportedValue;
  const int lowByte = reportedValue & 0xFF;
  std::vector<KeyMacroData> assignments;
  m_store.ListKeyMacros(m_store.GetActiveProfile(), assignments);
  for (const KeyMacroData& a : assignments) {
    if (a.macro_type == type && (a.macro_value & 0xFF) == lowByte) return a.macro_value;
  }
  return reportedValue;
}

bool HostActionRunner::LaunchStoredProgram(int value) {
  std::wstring desc, param;
  int rowType = 0;
  if (!m_store.GetKeyOtherData(value, desc, param, rowType)) return false;
  // The stored entry must itself be a LaunchProgram entry with a non-empty parameter, so a value
  // that belongs to another action launches nothing.
  if (rowType != static_cast<int>(KeyFunctionType::LaunchProgram) || param.empty()) return false;
  // A relative name starting with '-' would reach the desktop opener as an option.
  if (param.front() == L'-') param = L"./" + param;
  return plat::ShellOpen(param);
}

bool HostActionRunner::OpenStoredAddress(int value) {
  std::wstring desc, param;
  int rowType = 0;
  if (!m_store.GetKeyOtherData(value, desc, param, rowType)) return false;
  if (rowType != static_cast<int>(KeyFunctionType::OpenWebPage)) return false;
  // The address is taken from the description field, not from the parameter.
  const std::wstring url = WebUrlOf(desc);
  if (url.empty()) return false;
  return plat::OpenWithDesktop(url);
}

bool HostActionRunner::TypeStoredText(int value) {
  // Without a typer nothing can be typed, so the call fails at once.
  if (m_typer == nullptr) return false;
  std::wstring content;
  if (!m_store.GetTextContent(value, content)) return false;
  return m_typer->TypeText(content);
}

std::wstring HostActionRunner::WebAddressOf(const std::wstring& address) {
  std::wstring rest = address;
  // Only a scheme at the start is one: an address that merely mentions it further on keeps all
  // its characters.
  if (StartsWith(rest, kHttps)) {
    rest.erase(0, kHttps.size());
  } else if (StartsWith(rest, kHttp)) {
    rest.erase(0, kHttp.size());
  }
  if (!rest.empty() && rest.find(L"www.") == std::wstring::npos) rest = L"www." + rest;
  return rest;
}

std::wstring HostActionRunner::WebUrlOf(const std::wstring& address) {
  const std::wstring rest = WebAddressOf(address);
  if (rest.empty()) return rest;
  return (StartsWith(address, kHttps) ? kHttps : kHttp) + rest;
}

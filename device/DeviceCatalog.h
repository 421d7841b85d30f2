// The device catalog: which mouse models the program supports and how each shows up on USB
// (config.xml in the program folder), and the layout of the selected model (device/<attr>.xml:
// picture, lighting page, button callouts and default functions).  Nothing about the models is
// compiled in.
//
// LoadCatalog runs once while the main window initialises; LoadModelLayout again whenever the
// user selects another model.  Their results go out through the three outputs (main window,
// device manager, settings store); the lists stay here for the lookups of the other parts.
// The lookups may be called from any thread (the device worker reads firmware versions and the
// default key list while the UI thread may be switching models).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/CatalogView.h"
#include "device/DefaultKeyAssignment.h"
#include "device/ModelDatabase.h"
#include "device/ModelEntry.h"
#include "device/SupportedDeviceRegistry.h"

// Where the catalog's results go; any of them may be null (nothing is told to it).
struct CatalogOutputs {
  CatalogView* view = nullptr;
  SupportedDeviceRegistry* devices = nullptr;
  ModelDatabase* database = nullptr;
};

class DeviceCatalog {
 public:
  // The program folder holds config.xml and device/; the skin folder the pictures.  Both end
  // with "/"; empty ones stand for plat::GetAppFolder() and its "skins/theme1/".
  explicit DeviceCatalog(CatalogOutputs outputs = {}, std::wstring programFolder = {}, std::wstring skinFolder = {});

  // Reads config.xml: the model and connection-mode lists, the device list entries, the
  // supported identities, the software block and the version line; then the selected model's
  // layout.  A missing or ill-formed file leaves both lists empty and loads no layout.
  void LoadCatalog();
  // The model named by the registry value "DeviceType" (101 when it is missing or below 1):
  // firmware location, settings database, then picture, lighting page and callouts from its
  // layout file.  A missing layout file leaves the picture and callouts as they were.
  void LoadModelLayout();
  // The same for a model chosen by the caller (orvekctl's --model); the registry is not read.
  void LoadModelLayout(int devType);
  // Empties the lists (the main window is going away).
  void Clear();

  // Lookups.
  std::vector<ModelEntry> Models() const;
  std::vector<ConnectionModeEntry> ConnectionModes() const;  // in file order
  std::optional<ModelEntry> FindModel(int devType) const;    // first match
  std::wstring FirmwareVersionOf(int vid, int pid) const;    // of the first mode with that pair, or ""

  // The software block.
  std::wstring SoftwareVersion() const { return Locked(m_softwareVersion); }
  std::wstring WebsiteUrl() const { return Locked(m_website); }
  std::wstring StoreUrl() const { return Locked(m_store); }
  std::wstring UpgradeUrl() const { return Locked(m_upgrade); }
  std::wstring CopyrightText() const { return Locked(m_copyright); }

  // The layout part, replaced by every LoadModelLayout.
  int SelectedType() const { return Locked(m_selectedType); }
  std::wstring SelectedName() const { return Locked(m_selectedName); }        // empty: the type is not in the catalog
  std::wstring SelectedDeviceAttr() const { return Locked(m_selectedAttr); }  // likewise
  int DatabaseType() const { return Locked(m_databaseType); }                 // the type whose database was opened last
  bool HasLighting() const { return Locked(m_hasLighting); }                  // true until a layout says otherwise
  std::wstring FirmwareBasePath() const { return Locked(m_firmwareBasePath); }
  std::vector<DefaultKeyAssignment> DefaultKeys() const { return Locked(m_defaultKeys); }

  // The firmware folder of a model type on the update server ("kestrel" for 101, ...; empty for
  // a type outside the table) and the base path built from it:
  // <server>firmware-upgrade/orvek/<folder>/release/ (debug/ with the debug-server switch).
  static std::wstring FirmwareFolder(int devType);
  static std::wstring FirmwareBasePathOf(int devType, bool debugServer = false);

 private:
  template <typename T>
  T Locked(const T& member) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return member;
  }

  CatalogOutputs m_out;
  std::wstring m_programFolder;
  std::wstring m_skinFolder;

  mutable std::mutex m_lock;  // guards everything below
  std::vector<ModelEntry> m_models;
  std::vector<ConnectionModeEntry> m_modes;
  std::wstring m_softwareVersion, m_website, m_store, m_upgrade, m_copyright;
  int m_selectedType = 0;
  std::wstring m_selectedName, m_selectedAttr;
  int m_databaseType = 0;
  bool m_hasLighting = true;
  std::wstring m_firmwareBasePath;
  std::vector<DefaultKeyAssignment> m_defaultKeys;
};

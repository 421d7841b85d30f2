/*
 * Keeps one process-wide table, guarded by a mutex, that maps a (module, id, upper-cased type) key
 * to either a file path or a function that makes an image. Register and unregister calls write the
 * table. LoadImage copies the matching entry out under the lock, then makes or opens the image
 * after releasing the lock. FilePath reads the table under the same lock. LibraryModule's handle
 * is the address of a static tag.
 */
#include "tessel/core/MResource.h"

#include <cwctype>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/gfx/ImageCache.h"

namespace Tessel {
namespace {

struct Entry {
  CString path;
  MResource::ImageMaker maker;
};

using Key = std::tuple<HINSTANCE, unsigned, CString>;

// Upper-casing every type before it is used as a key makes "png" and "PNG" the same resource.
CString Upper(const CString& text) {
  CString out = text;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

struct Table {
  std::mutex lock;
  std::map<Key, Entry> entries;
};

Table& TheTable() {
  // A function-local static is built on first use, whichever registration or lookup comes first.
  static Table table;
  return table;
}

// Any address inside the library names its module.
const int g_libraryModuleTag = 0;

}  // namespace

void MResource::RegisterFile(HINSTANCE module, unsigned id, const CString& type, const CString& path) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  // operator[] inserts a new entry or overwrites an existing one, and the empty maker marks the
  // entry as a file.
  t.entries[Key{module, id, Upper(type)}] = Entry{path, nullptr};
}

void MResource::RegisterImage(HINSTANCE module, unsigned id, const CString& type, ImageMaker maker) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  t.entries[Key{module, id, Upper(type)}] = Entry{CString(), std::move(maker)};
}

void MResource::Unregister(HINSTANCE module, unsigned id, const CString& type) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  t.entries.erase(Key{module, id, Upper(type)});
}

std::unique_ptr<gfx::Image> MResource::LoadImage(HINSTANCE module, unsigned id, const CString& type) {
  Entry entry;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(Key{module, id, Upper(type)});
    if (it == t.entries.end()) return nullptr;
    // The entry is copied so the maker runs after the lock is released. A maker can therefore call
    // back into this table without blocking on the non-recursive mutex.
    entry = it->second;
  }
  // A maker wins over a path, and an entry with neither gives null.
  if (entry.maker) return entry.maker();
  if (entry.path.empty()) return nullptr;
  return gfx::ImageCache::Shared().Open(entry.path);
}

CString MResource::FilePath(HINSTANCE module, unsigned id, const CString& type) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(Key{module, id, Upper(type)});
  return it != t.entries.end() ? it->second.path : CString();
}

HINSTANCE MResource::LibraryModule() {
  // The address of a static object is non-null and stays the same for the life of the process, so
  // it serves as a module handle.
  return reinterpret_cast<HINSTANCE>(const_cast<int*>(&g_libraryModuleTag));
}

}  // namespace Tessel

// The process's cache of decoded image files, keyed by path and requested size.  Every Open of
// the same path and size hands out a new Image that shares the decoded pixels with the others
// that hold them (each Image keeps its own active frame).  A PNG is only looked at (its size)
// when opened and decoded when an image first needs its pixels; the cache keeps the pixels while
// any image holds them, so pixels every image released are freed and decoded again on the next
// use.  The toolkit's per-window image caches sit on top of it.  Thread-safe; decoding happens
// outside the cache lock, and threads asking for the same file at the same time wait for one
// decode.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/gfx/Image.h"

namespace gfx {

class ImageCache {
 public:
  static ImageCache& Shared();

  ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // An image of the file at width × height (0, 0 = its own size; scaled images hold the first
  // frame only); null when the file cannot be read or (for files other than PNG, and for scaled
  // images) decoded.  A failure is not remembered: the next Open tries again.  A PNG whose
  // pixels turn out to be damaged when they are needed draws nothing.
  std::unique_ptr<Image> Open(const std::wstring& path, int width = 0, int height = 0);

  // Forgets the files (images already handed out keep their pixels and can still decode them).
  void Clear();

  // Releasing what nothing draws: ForgetUse clears every handed-out image's mark of use (set
  // when its pixels are read, as drawing does); ReleaseUnused then lets go of the pixels of the
  // images not used since, and returns how many images did.  An image released while something
  // still shows it decodes its file again when it is next drawn.  Call both on the thread that
  // draws the images.
  void ForgetUse();
  std::size_t ReleaseUnused();
  // How many files are decoded and held by some image now.
  std::size_t Count() const;
  // How many decodes the cache has run (successful or not), for tests and diagnostics.
  std::size_t Decodes() const;

 private:
  class Entry;
  using Key = std::pair<std::wstring, std::pair<int, int>>;
  mutable std::mutex m_lock;
  std::map<Key, std::shared_ptr<Entry>> m_entries;
  std::shared_ptr<std::atomic<std::size_t>> m_decodes;
};

}  // namespace gfx

// The process's cache of decoded image files, keyed by path and requested size.  A file is
// decoded once per process: every Open of the same path and size hands out a new Image that
// shares the decoded pixels (each Image keeps its own active frame).  The toolkit's per-window
// image caches sit on top of it.  Thread-safe; decoding happens outside the cache lock, and
// threads asking for the same file at the same time wait for one decode.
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

  ImageCache() = default;
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // An image of the file at width × height (0, 0 = its own size; scaled images hold the first
  // frame only); null when the file cannot be read or decoded.  A failure is not remembered:
  // the next Open tries again.
  std::unique_ptr<Image> Open(const std::wstring& path, int width = 0, int height = 0);

  // Forgets the decoded files (images already handed out keep their pixels).
  void Clear();
  // How many files are decoded and kept.
  std::size_t Count() const;
  // How many decodes the cache has run (successful or not), for tests and diagnostics.
  std::size_t Decodes() const;

 private:
  struct Entry {
    std::mutex decoding;
    std::shared_ptr<detail::ImageData> data;
  };
  using Key = std::pair<std::wstring, std::pair<int, int>>;
  mutable std::mutex m_lock;
  std::map<Key, std::shared_ptr<Entry>> m_entries;
  std::atomic<std::size_t> m_decodes{0};
};

}  // namespace gfx

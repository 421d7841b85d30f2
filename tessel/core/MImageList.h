// A small list of icon strips (each a row of equal frames), drawn into item rectangles.  Paths
// are taken as they are (not relative to the skin folder).  The list has its own lock.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/CRect.h"

namespace Tessel {

using plat::CString;

struct _M_IAMGELIST {
  std::unique_ptr<gfx::Image> image;
  int frameWidth = 0;  // image width / frame count
  int frameHeight = 0;
  int id = 0;
  int frameCount = 1;
  CString path;
};

class MImageList {
 public:
  MImageList() = default;
  MImageList(const MImageList&) = delete;
  MImageList& operator=(const MImageList&) = delete;

  // Appends; the new index, -1 for a null path or a file that cannot be loaded.
  int AddImage(const wchar_t* path, int id, int frameCount);
  // index -1 appends; an index outside -1 ... count - 1 gives -1.
  int InsertImage(int index, const wchar_t* path, int id, int frameCount);
  // The whole first frame stretched into rect.
  void DrawItemIcon(gfx::Graphics& g, CRect rect, int index);
  // Frame `state`, unscaled, centred in rect.
  void DrawItemIcon(gfx::Graphics& g, CRect rect, int index, int state);
  const _M_IAMGELIST* GetItemImageData(int index);
  const _M_IAMGELIST* GetImageDataByID(int id);
  CString GetImagePath(int index);
  CString GetImagePathByID(int id);
  int GetImageCount();
  void DelAllImages();
  void SetDrawImgSize(int width, int height);
  CSize GetIconSize() const { return CSize(m_drawWidth, m_drawHeight); }

 private:
  std::unique_ptr<_M_IAMGELIST> Load(const wchar_t* path, int id, int frameCount);

  std::mutex m_lock;
  std::vector<std::unique_ptr<_M_IAMGELIST>> m_items;
  int m_drawWidth = 0;
  int m_drawHeight = 0;
};

}  // namespace Tessel

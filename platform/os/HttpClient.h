// Fetching texts and files from the update server over HTTP(S), with libcurl.  Only a complete
// answer with status 200 counts: an error page, a redirect loop, a body shorter than announced
// or a file that could not be written all fail, and a failed download leaves no file behind.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace plat {

// Results of HttpFetchText and HttpDownloadFile.
inline constexpr int kHttpDone = 1;
inline constexpr int kHttpNoClient = 0;   // the transfer machinery could not be set up
inline constexpr int kHttpFailed = -1;    // no connection, a status other than 200, a short body, a write error
inline constexpr int kHttpStopped = -2;   // keepGoing was cleared

// The request headers every transfer carries (user agent, "Accept: */*", no cached answer).
inline constexpr char kHttpUserAgent[] = "IIC2.0/PC 5.5.0000";

// Reads the body of url into body.  A body larger than maxBytes fails (a version file is a few
// bytes; anything long is not one).  keepGoing (may be null) is looked at between pieces:
// cleared from another thread, the transfer ends with kHttpStopped.
int HttpFetchText(const std::wstring& url, std::string& body, const std::atomic<bool>* keepGoing,
                  std::size_t maxBytes = 4096);

// Downloads url into the file path (an old file of that name is replaced only by a complete
// download).  progress (may be empty) is told 2 when the transfer was set up, 8 when the server
// answered 200, 10 when the file was created, then 10..99 by the share received when the
// server announced a length, and 100 once the file is complete; each value only once and never
// a smaller one after a larger.  The received length must match the announced one.
int HttpDownloadFile(const std::wstring& url, const std::wstring& path, const std::function<void(int)>& progress,
                     const std::atomic<bool>* keepGoing);

}  // namespace plat
